/*
 * Turns a run-time error into a string of one code character followed by its message, and turns
 * such a string back into a thrown error of the matching class. CodeOf picks the code by testing
 * the error's dynamic type, and ThrowEncodedRunError reads the first byte and rebuilds the class
 * from the rest of the text. A byte that names no listed kind falls through the switch to a plain
 * ERunError carrying the text.
 */
#include "RunErrorCodes.h"

#include <cstdlib>

#include "Errors.h"

namespace {

// Each kind is one char counting up from 'a': Other is 'a', Range 'b', and so on up to SizeLimit
// 'l'. That lets the code sit in the first byte of the encoded string.
enum class TCode : char {
    Other = 'a',
    Range,
    IntOverflow,
    Overflow,
    ZeroDivide,
    InvalidOp,
    OutOfMemory,
    InvalidCast,
    List,
    Convert,
    InOut,
    SizeLimit,
};

// The tests run in order and the first match wins. An error whose class derives from several of
// these classes gets the code of the earliest one tested.
TCode CodeOf(const ERunError& error)
{
    if (dynamic_cast<const ERangeError*>(&error))
        return TCode::Range;
    if (dynamic_cast<const EIntOverflow*>(&error))
        return TCode::IntOverflow;
    if (dynamic_cast<const EOverflow*>(&error))
        return TCode::Overflow;
    if (dynamic_cast<const EZeroDivide*>(&error))
        return TCode::ZeroDivide;
    if (dynamic_cast<const EInvalidOp*>(&error))
        return TCode::InvalidOp;
    if (dynamic_cast<const EOutOfMemory*>(&error))
        return TCode::OutOfMemory;
    if (dynamic_cast<const EInvalidCast*>(&error))
        return TCode::InvalidCast;
    if (dynamic_cast<const EListError*>(&error))
        return TCode::List;
    if (dynamic_cast<const EConvertError*>(&error))
        return TCode::Convert;
    if (dynamic_cast<const EInOutError*>(&error))
        return TCode::InOut;
    if (dynamic_cast<const ESizeLimit*>(&error))
        return TCode::SizeLimit;
    return TCode::Other;
}

} // namespace

std::string EncodedRunError(const ERunError& error)
{
    return std::string(1, char(CodeOf(error))) + error.what();
}

void ThrowEncodedRunError(std::string_view bytes)
{
    // An empty string gives Other with empty text, so it rethrows as a plain ERunError with an
    // empty message.
    const TCode code = bytes.empty() ? TCode::Other : TCode(bytes.front());
    const std::string text(bytes.empty() ? bytes : bytes.substr(1));
    switch (code) {
    // Range through InvalidCast are rebuilt without the text, so their message comes from their
    // own class, not from the bytes.
    case TCode::Range:
        throw ERangeError();
    case TCode::IntOverflow:
        throw EIntOverflow();
    case TCode::Overflow:
        throw EOverflow();
    case TCode::ZeroDivide:
        throw EZeroDivide();
    case TCode::InvalidOp:
        throw EInvalidOp();
    case TCode::OutOfMemory:
        throw EOutOfMemory();
    case TCode::InvalidCast:
        throw EInvalidCast();
    case TCode::List: {
        // "List index out of bounds (-1)"
        const size_t open = text.rfind('(');
        // The index is read after the last '(' in the message. For text ending in "(7)", atoi
        // reads 7 and stops at ')'. With no '(' the index becomes -1.
        throw EListError(open == std::string::npos ? -1 : std::atoi(text.c_str() + open + 1));
    }
    case TCode::Convert:
        throw EConvertError(text);
    case TCode::InOut:
        throw EInOutError(text);
    case TCode::SizeLimit:
        throw ESizeLimit(text);
    case TCode::Other:
        break;
    }
    throw ERunError(text);
}
