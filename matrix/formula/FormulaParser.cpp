// The recursive descent over the grammar (Formula.h), one function a level:
//   formula    = name "=" expression
//   expression = term {("+" | "-") term}
//   term       = unary {("*" | "/") unary}
//   unary      = ("-" | "+") unary | power
//   power      = postfix {"^" exponent {"'"}}
//   postfix    = primary {"'"}
//   exponent   = ("-" | "+") exponent | primary ["^" exponent]
//   primary    = number | name | function "(" [expression {";" expression}] ")" | "(" expression ")"
#include <algorithm>
#include <utility>

#include "Formula.h"
#include "FormulaFunctions.h"
#include "FormulaLexer.h"

namespace {

// Each refusal message is thrown through Fail with the position of the token where reading
// stopped. Formula uses kExpectedResult both for a missing name and for a missing "=", and in both
// cases it points at the first token.
const char* const kExpectedResult = "ожидалось имя результата и «=»";
const char* const kExpectedOperand = "ожидалась матрица или число";
const char* const kExpectedOperator = "ожидался знак действия или конец формулы";
const char* const kExpectedClose = "ожидался знак действия или «)»";
const char* const kExpectedArgument = "ожидалось «;» или «)»";
const char* const kNoClose = "нет закрывающей скобки";
const char* const kEmpty = "формула пуста";

// Every refusal leaves the parser by this throw, and ParseFormula catches it. Whatever tree was
// built so far is dropped, and only the first fault found is reported.
[[noreturn]] void Fail(int32_t position, std::string message)
{
    throw TFormulaError{position, std::move(message)};
}

// The wording depends only on whether the row wants exactly one argument. The count actually given
// is appended in decimal.
std::string ArgumentsMessage(const TFunctionRow& row, size_t given)
{
    const std::string name = std::string("функции «") + row.Name + "» ";
    const std::string needed = row.Arguments == 1 ? "нужен один аргумент" : "нужны два аргумента";
    return name + needed + ", дано: " + std::to_string(given);
}

// A node with the depth of its tree, so that no tree grows deeper than the
// limit however long a chain of operators is.
struct TBuilt {
    TFormulaNode Node;
    // A leaf has depth 1, and Make gives a node one more than its deepest operand. For A - B - C
    // the leaves are 1, A - B is 2, and the whole is 3.
    int32_t Depth = 1;
};

// The parser keeps one token of lookahead in token_. Each parse function starts with token_ at its
// first token and returns with token_ at the first token it did not consume. The constructor reads
// the first token so that Formula can inspect it.
class TParser {
public:
    TParser(std::string_view text, char separator) : lexer_(text, separator) { Advance(); }

    TFormula Formula()
    {
        // The empty check comes first, so a line with no tokens gets its own message at position 1
        // rather than the missing-name one.
        if (token_.Kind == TTokenKind::End)
            Fail(1, kEmpty);
        // The token is copied because Advance overwrites token_, and the name and its position are
        // still needed afterwards.
        const TToken result = token_;
        if (result.Kind != TTokenKind::Name)
            Fail(result.Position, kExpectedResult);
        Advance();
        if (token_.Kind != TTokenKind::Equals)
            Fail(result.Position, kExpectedResult);
        Advance();
        TBuilt expression = Expression();
        // Expression stops at the first token it cannot continue with. Anything other than End
        // left over, such as a stray ")" or a second operand, is refused here at its own position.
        if (token_.Kind != TTokenKind::End)
            Fail(token_.Position, kExpectedOperator);
        return TFormula{result.Text, std::move(expression.Node)};
    }

private:
    // One more level of recursion for as long as it lives.
    class TNesting {
    public:
        // This bounds the recursion, which node depth alone cannot. A "+" sign or a pair of
        // parentheses adds no node, so a text like "((((A))))" or "+++A" recurses without
        // deepening the tree.
        TNesting(TParser& parser) : parser_(parser)
        {
            if (++parser_.nesting_ > kMaxFormulaDepth)
                Fail(parser_.token_.Position, TooDeep());
        }
        ~TNesting() { --parser_.nesting_; }
        TNesting(const TNesting&) = delete;
        TNesting& operator=(const TNesting&) = delete;

    private:
        TParser& parser_;
    };

    static std::string TooDeep()
    {
        return "вложенность глубже " + std::to_string(kMaxFormulaDepth) + " уровней";
    }

    void Advance() { token_ = lexer_.Next(); }
    bool At(TTokenKind kind) const { return token_.Kind == kind; }

    // Operands are moved into the node in the order they are written. A chain of n binary signs
    // has depth n + 1, so the 256th "+" in A + A + … is refused at that sign.
    static TBuilt Make(TFormulaOp op, int32_t position, std::vector<TBuilt> operands)
    {
        TBuilt built;
        built.Node.Op = op;
        built.Node.Position = position;
        for (TBuilt& operand : operands) {
            built.Depth = std::max(built.Depth, operand.Depth + 1);
            built.Node.Operands.push_back(std::move(operand.Node));
        }
        if (built.Depth > kMaxFormulaDepth)
            Fail(position, TooDeep());
        return built;
    }

    // The loop folds to the left, so A - B - C becomes Subtract(Subtract(A, B), C). Each node's
    // position is that of its sign.
    TBuilt Expression()
    {
        TBuilt left = Term();
        while (At(TTokenKind::Plus) || At(TTokenKind::Minus)) {
            const TFormulaOp op = At(TTokenKind::Plus) ? TFormulaOp::Add : TFormulaOp::Subtract;
            const int32_t position = token_.Position;
            Advance();
            TBuilt right = Term();
            left = Make(op, position, {std::move(left), std::move(right)});
        }
        return left;
    }

    // This is the same fold one level tighter, so A + B*C becomes Add(A, Multiply(B, C)).
    TBuilt Term()
    {
        TBuilt left = Unary();
        while (At(TTokenKind::Times) || At(TTokenKind::Slash)) {
            const TFormulaOp op = At(TTokenKind::Times) ? TFormulaOp::Multiply : TFormulaOp::Divide;
            const int32_t position = token_.Position;
            Advance();
            TBuilt right = Unary();
            left = Make(op, position, {std::move(left), std::move(right)});
        }
        return left;
    }

    // A sign before what `operand` reads: a minus negates it, a plus is dropped.
    template <class Operand>
    TBuilt Signed(Operand operand)
    {
        // Each sign counts one nesting level even though a plus adds no node. A run of 257 signs
        // is therefore refused.
        TNesting nesting(*this);
        const bool minus = At(TTokenKind::Minus);
        const int32_t position = token_.Position;
        Advance();
        // The template argument is a member-function pointer. Because of it, a sign read inside an
        // exponent continues with Exponent's grammar rather than Unary's.
        TBuilt value = (this->*operand)();
        return minus ? Make(TFormulaOp::Negate, position, {std::move(value)}) : value;
    }

    TBuilt Unary()
    {
        // The sign is read before Power, so -A^2 becomes Negate(Power(A, 2)).
        if (At(TTokenKind::Minus) || At(TTokenKind::Plus))
            return Signed(&TParser::Unary);
        return Power();
    }

    TBuilt Power()
    {
        // Quotes after the base and after each power are applied at once. The loop can then see
        // another "^", so A^2'^3 reads as ((A^2)')^3.
        TBuilt base = Transposed(Primary());
        while (At(TTokenKind::Caret)) {
            const int32_t position = token_.Position;
            Advance();
            TBuilt exponent = Exponent();
            base = Transposed(Make(TFormulaOp::Power, position, {std::move(base), std::move(exponent)}));
        }
        return base;
    }

    TBuilt Transposed(TBuilt operand)
    {
        while (At(TTokenKind::Quote)) {
            // Each quote wraps the node once and carries the quote's position, so A'' gives two
            // Transpose nodes.
            operand = Make(TFormulaOp::Transpose, token_.Position, {std::move(operand)});
            Advance();
        }
        return operand;
    }

    // The right recursion makes A^2^3 read as Power(A, Power(2, 3)). Exponent takes neither "'"
    // nor "*", so in A^2*B the product applies to A^2.
    TBuilt Exponent()
    {
        if (At(TTokenKind::Minus) || At(TTokenKind::Plus))
            return Signed(&TParser::Exponent);
        TBuilt base = Primary();
        if (!At(TTokenKind::Caret))
            return base;
        const int32_t position = token_.Position;
        Advance();
        TBuilt exponent = Exponent();
        return Make(TFormulaOp::Power, position, {std::move(base), std::move(exponent)});
    }

    TBuilt Primary()
    {
        TBuilt built;
        // The position is set before the switch, so a number, name or group node points at its
        // token's first character.
        built.Node.Position = token_.Position;
        switch (token_.Kind) {
        case TTokenKind::Number:
            built.Node.Op = TFormulaOp::Number;
            built.Node.Text = token_.Text;
            built.Node.Value = token_.Value;
            Advance();
            return built;
        case TTokenKind::Name: {
            const TToken name = token_;
            Advance();
            // A name in guillemets followed by "(" stays a name. The "(" is then refused by
            // whichever level meets it next.
            if (!name.Quoted && At(TTokenKind::Open))
                return Call(name);
            built.Node.Op = TFormulaOp::Name;
            built.Node.Text = name.Text;
            return built;
        }
        case TTokenKind::Open: {
            // Parentheses add no node, and the inner node keeps its own position. Only this guard
            // limits a deep run of brackets.
            TNesting nesting(*this);
            const int32_t open = token_.Position;
            Advance();
            TBuilt inner = Expression();
            Close(open, kExpectedClose);
            return inner;
        }
        default:
            Fail(token_.Position, kExpectedOperand);
        }
    }

    // The ")" that closes the "(" at `open`, or the fault where it should be.
    void Close(int32_t open, const char* expected)
    {
        // At the end of the text the fault points at the unmatched "(" rather than at the end. Any
        // other token gets the caller's message at that token.
        if (At(TTokenKind::End))
            Fail(open, kNoClose);
        if (!At(TTokenKind::Close))
            Fail(token_.Position, expected);
        Advance();
    }

    TBuilt Call(const TToken& name)
    {
        const TFunctionRow* row = FindFunction(name.Text);
        // An unknown function is refused at its name before its brackets are read.
        if (!row)
            Fail(name.Position, "неизвестная функция «" + name.Text + "»");
        TNesting nesting(*this);
        const int32_t open = token_.Position;
        Advance();
        std::vector<TBuilt> arguments;
        // A call written as "f()" yields zero arguments, which the count check below then compares
        // with the row.
        if (!At(TTokenKind::Close)) {
            arguments.push_back(Expression());
            while (At(TTokenKind::Semicolon)) {
                Advance();
                arguments.push_back(Expression());
            }
        }
        // The count is checked only after ")", so a fault inside the brackets is reported first.
        Close(open, kExpectedArgument);
        if (arguments.size() != size_t(row->Arguments))
            Fail(name.Position, ArgumentsMessage(*row, arguments.size()));
        TBuilt call = Make(TFormulaOp::Call, name.Position, std::move(arguments));
        // Make sets only Op and Position, so the function is filled in afterwards.
        call.Node.Function = row->Function;
        return call;
    }

    TFormulaLexer lexer_;
    TToken token_;
    // The number of TNesting guards currently alive.
    int32_t nesting_ = 0;
};

} // namespace

std::string TFormulaError::Text() const { return "Позиция " + std::to_string(Position) + ": " + Message; }

TParsedFormula ParseFormula(std::string_view text, char decimalSeparator)
{
    try {
        TParser parser(text, decimalSeparator);
        // On success, Error is left default-constructed. Only a TFormulaError becomes a result;
        // any other exception passes out of this function.
        return TParsedFormula{parser.Formula(), {}};
    } catch (const TFormulaError& error) {
        return TParsedFormula{std::nullopt, error};
    }
}
