// A formula written back, and the names it reads.
#include <algorithm>

#include "Formula.h"
#include "FormulaLexer.h"

namespace {

// How tightly each kind of node binds (FormulaParser.cpp's grammar, loosest first).
enum TLevel { kSum = 1, kProduct, kNegation, kPower, kTranspose, kPrimary };

int Level(const TFormulaNode& node)
{
    // Number, Name and Call fall through to kPrimary. A parenthesized group has no node, so it
    // never has a level of its own.
    switch (node.Op) {
    case TFormulaOp::Add:
    case TFormulaOp::Subtract: return kSum;
    case TFormulaOp::Multiply:
    case TFormulaOp::Divide: return kProduct;
    case TFormulaOp::Negate: return kNegation;
    case TFormulaOp::Power: return kPower;
    case TFormulaOp::Transpose: return kTranspose;
    case TFormulaOp::Number:
    case TFormulaOp::Name:
    case TFormulaOp::Call: break;
    }
    return kPrimary;
}

// What the grammar reads after "^" without parentheses: a signed exponent, or
// a primary with a power of its own.
bool IsBareExponent(const TFormulaNode& node)
{
    // This mirrors the parser's Exponent. For example, Power(2, Negate(3)) as an exponent is
    // written A^2^-3, while an exponent that is a product or a transpose gets parentheses.
    switch (node.Op) {
    case TFormulaOp::Negate: return IsBareExponent(node.Operands[0]);
    case TFormulaOp::Power: return Level(node.Operands[0]) == kPrimary && IsBareExponent(node.Operands[1]);
    default: return Level(node) == kPrimary;
    }
}

// The writer appends to Text recursively. Operand chooses parentheses by comparing the node's
// level with the least level its place allows.
class TWriter {
public:
    explicit TWriter(char separator) : separator_(separator) {}

    std::string Text;

    void Write(const TFormulaNode& node)
    {
        const auto& x = node.Operands;
        switch (node.Op) {
        case TFormulaOp::Number:
            for (char c : node.Text)
                Text += c == '.' ? separator_ : c;
            break;
        case TFormulaOp::Name: Text += FormulaName(node.Text); break;
        case TFormulaOp::Call:
            Text += FunctionName(node.Function);
            Text += '(';
            for (size_t k = 0; k < x.size(); ++k) {
                if (k > 0)
                    Text += "; ";
                Write(x[k]);
            }
            Text += ')';
            break;
        case TFormulaOp::Add: Binary(x, " + ", kSum); break;
        case TFormulaOp::Subtract: Binary(x, " - ", kSum); break;
        case TFormulaOp::Multiply: Binary(x, "*", kProduct); break;
        case TFormulaOp::Divide: Binary(x, "/", kProduct); break;
        case TFormulaOp::Negate:
            Text += '-';
            // The operand needs kPower. So -(A*B) and -(-A) keep their parentheses, while -A^2
            // needs none.
            Operand(x[0], kPower);
            break;
        case TFormulaOp::Power:
            // A power used as a base gets parentheses, as (A^2)^3, because the parser would read
            // A^2^3 as A^(2^3). A transposed base is written bare, as A'^2.
            Operand(x[0], kTranspose);
            Text += '^';
            if (IsBareExponent(x[1]))
                Write(x[1]);
            else
                Parenthesized(x[1]);
            break;
        case TFormulaOp::Transpose:
            // Transpose(Power(A, 2)) is written A^2', which the parser reads back as (A^2)'. A
            // negated operand gives (-A)'.
            Operand(x[0], kPower);
            Text += '\'';
            break;
        }
    }

private:
    // Left-associative: the right operand of A - (B - C) keeps its parentheses.
    void Binary(const std::vector<TFormulaNode>& x, const char* sign, int level)
    {
        Operand(x[0], level);
        Text += sign;
        // The right side needs level + 1. So A - (B + C) keeps its parentheses, while A*-B and A +
        // B*C are written bare.
        Operand(x[1], level + 1);
    }

    void Operand(const TFormulaNode& node, int least)
    {
        if (Level(node) >= least)
            Write(node);
        else
            Parenthesized(node);
    }

    void Parenthesized(const TFormulaNode& node)
    {
        Text += '(';
        Write(node);
        Text += ')';
    }

    char separator_;
};

void CollectNames(const TFormulaNode& node, std::vector<std::string>& names)
{
    // A linear search for each name keeps only its first appearance. The walk is preorder, so the
    // order follows the text from left to right.
    if (node.Op == TFormulaOp::Name && std::find(names.begin(), names.end(), node.Text) == names.end())
        names.push_back(node.Text);
    for (const TFormulaNode& operand : node.Operands)
        CollectNames(operand, names);
}

} // namespace

std::string FormulaName(const std::string& name) { return IsPlainName(name) ? name : "«" + name + "»"; }

std::string FormulaText(const TFormula& formula, char decimalSeparator)
{
    TWriter writer(decimalSeparator);
    // The result name goes through FormulaName as well, so a name needing guillemets gets them on
    // the left side too.
    writer.Text = FormulaName(formula.ResultName) + " = ";
    writer.Write(formula.Expression);
    return writer.Text;
}

std::vector<std::string> NamesRead(const TFormula& formula)
{
    std::vector<std::string> names;
    // The result's name is not added separately; it appears only when the expression itself reads
    // it.
    CollectNames(formula.Expression, names);
    return names;
}
