/*
 * Evaluates a parsed formula against the program's matrices and turns every failure into a result
 * that carries a message and a position. TEvaluator first walks the whole tree and looks up each
 * name through the resolver, so an unknown or ambiguous name is reported before any arithmetic
 * runs. It then evaluates the tree bottom-up and hands each operation to FormulaOperations. The
 * evaluator's position is shared state: it is set to the node in progress just before a lookup or
 * an operation, so a refusal thrown there carries that node's position into the failed result.
 */
#include "FormulaEvaluation.h"

#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Cancel.h"
#include "Errors.h"
#include "FormulaOperations.h"

namespace {

// Wraps a name in guillemets, the same form the lexer reads as a quoted name.
std::string Quoted(const std::string& name) { return "«" + name + "»"; }

// "две матрицы", "5 матриц", "21 матрица".
std::string MatricesCount(size_t n)
{
    switch (n) {
    case 2: return "две матрицы";
    case 3: return "три матрицы";
    case 4: return "четыре матрицы";
    default: break;
    }
    // The counts 2, 3 and 4 are spelled out. Any other count takes its noun form from its last
    // digits: 21 ends in 1 but not 11, so it takes the singular; 22 takes the second form; 5, 11,
    // 12 and 14 take the third.
    const size_t last = n % 10;
    const size_t lastTwo = n % 100;
    const char* noun = (last == 1 && lastTwo != 11)                                      ? "матрица"
                       : (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) ? "матрицы"
                                                                                      : "матриц";
    return std::to_string(n) + " " + noun;
}

// "3 × 3 и 2 × 2", "3 × 3, 2 × 2 и 1 × 1".
std::string SizesList(const std::vector<TMatrixSize>& sizes)
{
    std::string text;
    // A comma goes between sizes and the conjunction goes before the last one. For three sizes, k
    // = 1 adds a comma and k = 2 adds the conjunction.
    for (size_t k = 0; k < sizes.size(); ++k) {
        if (k > 0)
            text += k + 1 == sizes.size() ? " и " : ", ";
        text += SizeText(sizes[k].Rows, sizes[k].Columns);
    }
    return text;
}

class TEvaluator {
public:
    explicit TEvaluator(const TResolver& resolve) : resolve_(resolve) {}

    TFormulaResult Run(const TFormula& formula)
    {
        try {
            Resolve(formula.Expression);
            // Release copies a lent matrix, so a formula that is a bare name still yields a copy,
            // and the clearing below never touches the tile. The result loses its name, comment,
            // placement and any pending message.
            std::unique_ptr<TMatrix> matrix = Evaluate(formula.Expression).Release();
            matrix->Data.Name.clear();
            matrix->Data.Comment.clear();
            matrix->Data.Left = 0;
            matrix->Data.Top = 0;
            matrix->ErrorText.clear();
            return TFormulaResult{std::move(matrix), {}, 0};
        } catch (const TOperationRefused& refused) {
            return Failed(refused.Message);
        } catch (const ERunError& error) {
            return Failed(error.what());
        } catch (const std::bad_alloc&) {
            return Failed(EOutOfMemory().what());
        }
    }

private:
    // position_ holds wherever the last lookup or operation began, so the message points there.
    TFormulaResult Failed(std::string message) const { return TFormulaResult{nullptr, std::move(message), position_}; }

    // Each name once, where it first appears.
    void Resolve(const TFormulaNode& node)
    {
        // names_ makes a repeated name skip the lookup. position_ is set first so that a refusal
        // points at the name's first occurrence. Two or more namesakes are refused with their
        // sizes listed, and no matrix at all is refused too.
        if (node.Op == TFormulaOp::Name && !names_.contains(node.Text)) {
            position_ = node.Position;
            const TResolved resolved = resolve_(node.Text);
            if (resolved.Namesakes.size() >= 2)
                throw TOperationRefused{"имя " + Quoted(node.Text) + " носят " + MatricesCount(resolved.Namesakes.size()) +
                                        ": " + SizesList(resolved.Namesakes)};
            if (!resolved.Matrix)
                throw TOperationRefused{"нет матрицы " + Quoted(node.Text)};
            names_.emplace(node.Text, resolved.Matrix);
        }
        for (const TFormulaNode& operand : node.Operands)
            Resolve(operand);
    }

    // Operands from left to right, then the node's own operation.
    TOperand Evaluate(const TFormulaNode& node)
    {
        CheckCancel();
        const auto& x = node.Operands;
        switch (node.Op) {
        case TFormulaOp::Number: return NumberOperand(node.Value);
        // at() cannot miss, because Resolve stored every Name node before evaluation began. Lent
        // defers any copy until an operation needs to change the matrix.
        case TFormulaOp::Name: return TOperand::Lent(*names_.at(node.Text));
        case TFormulaOp::Call: {
            std::vector<TOperand> arguments;
            arguments.reserve(x.size());
            for (const TFormulaNode& argument : x)
                arguments.push_back(Evaluate(argument));
            // position_ is set after the arguments are evaluated, so a refusal from the call
            // itself points at the call rather than at its last argument.
            position_ = node.Position;
            return Called(node.Function, arguments);
        }
        case TFormulaOp::Negate:
        case TFormulaOp::Transpose: {
            TOperand operand = Evaluate(x[0]);
            position_ = node.Position;
            return node.Op == TFormulaOp::Negate ? Negated(std::move(operand)) : Transposed(std::move(operand));
        }
        default: break;
        }
        // The binary operators evaluate the left side before the right. The last switch sends
        // every remaining operator to Raised.
        TOperand left = Evaluate(x[0]);
        TOperand right = Evaluate(x[1]);
        position_ = node.Position;
        switch (node.Op) {
        case TFormulaOp::Add: return Sum(std::move(left), right);
        case TFormulaOp::Subtract: return Difference(std::move(left), right);
        // Product takes both sides by value, because a 1 × 1 on either side becomes a scalar that
        // scales the other side.
        case TFormulaOp::Multiply: return Product(std::move(left), std::move(right));
        case TFormulaOp::Divide: return Quotient(std::move(left), right);
        default: return Raised(std::move(left), right);
        }
    }

    // Held by reference, so the resolver must outlive the evaluator; EvaluateFormula uses both
    // within one expression.
    const TResolver& resolve_;
    // Maps each name to the resolver's matrix, which is borrowed and not owned.
    std::unordered_map<std::string, const TMatrix*> names_;
    int32_t position_ = 0;
};

} // namespace

TFormulaResult EvaluateFormula(const TFormula& formula, const TResolver& resolve)
{
    // A fresh evaluator per call starts with no names and position 0.
    return TEvaluator(resolve).Run(formula);
}
