#pragma once
// The results of computations that run isolated (TPlatform::RunIsolated: in
// a child process that a cancel can kill) as bytes, and back. Only what the
// exact commands give is carried: a matrix's elements and sizes, its exact
// fractions and texts, a message's value; with the operand's pending engine
// error, which the command shows as it would have here.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "ComputeTable.h"
#include "Matrix.h"

// Whether a computation on `matrix` runs isolated: an exact matrix large
// enough that FLINT, which never looks at a cancel, may take long on it.
bool RunsIsolated(const TMatrix& matrix);

template <class T> struct TIsolable : std::false_type {};
template <> struct TIsolable<TSimpMatrix> : std::true_type {};
template <> struct TIsolable<std::shared_ptr<TMatrix>> : std::true_type {};
template <> struct TIsolable<TMessageValue> : std::true_type {};

std::string EncodeIsolated(const TSimpMatrix& value, const std::string& errorText);
std::string EncodeIsolated(const std::shared_ptr<TMatrix>& value, const std::string& errorText);
std::string EncodeIsolated(const TMessageValue& value, const std::string& errorText);

// The value and the operand's engine error. Throws ERangeError on bytes no
// isolated computation wrote.
void DecodeIsolated(std::string_view bytes, TSimpMatrix& value, std::string& errorText);
void DecodeIsolated(std::string_view bytes, std::shared_ptr<TMatrix>& value, std::string& errorText);
void DecodeIsolated(std::string_view bytes, TMessageValue& value, std::string& errorText);
