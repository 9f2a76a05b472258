// The formula language (Formula.h): trees of valid formulas written as
// S-expressions, worked out by hand from the grammar; the canonical text of
// each and its round trip; invalid formulas with their positions and
// messages; the names a formula reads.
#include <QTest>

#include <algorithm>
#include <random>
#include <string>

#include "Formula.h"

namespace {

// Reads the std::string as UTF-8, so Cyrillic names, guillemets and messages compare and print as
// text in QCOMPARE.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// (= C (+ (* A (' B)) (* 2 (inv A)))): operators as written, unary minus
// as "neg", transpose as "'"; a name with a blank or a bracket in «».
std::string Tree(const TFormulaNode& node)
{
    // Leaves are written bare. A Number shows its stored Text, which in the row "both separators"
    // is 0.5 for the written 0,5, so the tree does not depend on the decimal separator.
    switch (node.Op) {
    case TFormulaOp::Number: return node.Text;
    case TFormulaOp::Name:
        // Only a blank, a bracket or a guillemet gets a name quoted here, so each name stays one
        // atom. «Матрица 2» is quoted, while x-1 stays bare even though the formula text needs
        // «x-1».
        for (const char* odd : {" ", "(", ")", "«", "»"})
            if (node.Text.find(odd) != std::string::npos)
                return "«" + node.Text + "»";
        return node.Text;
    // Every other operation becomes a list whose head names it, followed by its operands.
    default: break;
    }
    std::string head;
    switch (node.Op) {
    case TFormulaOp::Negate: head = "neg"; break;
    case TFormulaOp::Add: head = "+"; break;
    case TFormulaOp::Subtract: head = "-"; break;
    case TFormulaOp::Multiply: head = "*"; break;
    case TFormulaOp::Divide: head = "/"; break;
    case TFormulaOp::Power: head = "^"; break;
    case TFormulaOp::Transpose: head = "'"; break;
    // Any operation not listed above is a function call, named by FunctionName, e.g. inv or solve.
    default: head = FunctionName(node.Function); break;
    }
    std::string text = "(" + head;
    // Operands come out in stored order, so (- A B) means A minus B and (solve A B) keeps the
    // argument order.
    for (const TFormulaNode& operand : node.Operands)
        text += " " + Tree(operand);
    return text + ")";
}

// The result name goes through the same Name case, so it gets the same quoting, e.g. (= «A b»
// ...).
std::string Tree(const TFormula& formula)
{
    TFormulaNode name;
    name.Op = TFormulaOp::Name;
    name.Text = formula.ResultName;
    return "(= " + Tree(name) + " " + Tree(formula.Expression) + ")";
}

} // namespace

class TstFormulaParser : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the input, the one-character decimal separator, the expected tree and the
    // text FormulaText must produce. The canonical text puts one blank around =, + and -, none
    // around *, / and ^, and writes numbers with the given separator.
    void valid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("canonical");
        // Literals are taken as UTF-8 because the rows hold Cyrillic names, typographic signs and
        // no-break spaces.
        const auto row = [](const char* name, const char* text, const char* separator, const char* tree,
                            const char* canonical) {
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(separator) << QString::fromUtf8(tree)
                                << QString::fromUtf8(canonical);
        };
        row("product, transpose and inverse", "C = A*B' + 2*inv(A)", ",", "(= C (+ (* A (' B)) (* 2 (inv A))))", "C = A*B' + 2*inv(A)");
        row("no blanks", "C=A*B'+2*inv(A)", ",", "(= C (+ (* A (' B)) (* 2 (inv A))))", "C = A*B' + 2*inv(A)");
        row("blanks everywhere", "  C\t=  inv ( A ' ) ^ 2 ", ",", "(= C (^ (inv (' A)) 2))", "C = inv(A')^2");
        // U+00A0 and U+202F count as blanks and vanish from the canonical text.
        row("no-break spaces", "C\u00a0=\u00a0A\u202f+\u00a0B", ",", "(= C (+ A B))", "C = A + B");
        // Precedence and associativity.
        row("unary minus below power", "C=-A^2", ",", "(= C (neg (^ A 2)))", "C = -A^2");
        // The brackets around a negated base stay in the text, since -A^2 reads as the negation of
        // the power.
        row("negated base", "C = (-A)^2", ",", "(= C (^ (neg A) 2))", "C = (-A)^2");
        // ^ groups to the right: A^2^3 is A^(2^3), so no brackets are written.
        row("power to the right", "C = A^2^3", ",", "(= C (^ A (^ 2 3)))", "C = A^2^3");
        // A left-grouped power keeps its brackets when written back, or it would read as the
        // right-grouped tree of the row above.
        row("power to the left in brackets", "C = (A^2)^3", ",", "(= C (^ (^ A 2) 3))", "C = (A^2)^3");
        // An exponent may carry its own sign, and the minus then covers the whole exponent: in the
        // next row 2^-A^2 negates A^2, not A.
        row("signed exponent", "C = A^-1", ",", "(= C (^ A (neg 1)))", "C = A^-1");
        row("signed exponent with a power", "C = 2^-A^2", ",", "(= C (^ 2 (neg (^ A 2))))", "C = 2^-A^2");
        // Unary plus leaves no node and disappears from the canonical text.
        row("plus in the exponent", "C = A^+2", ",", "(= C (^ A 2))", "C = A^2");
        row("transposed base", "C = A'^2", ",", "(= C (^ (' A) 2))", "C = A'^2");
        // A transpose after an exponent transposes the whole power, unlike A'^2 above, where it
        // binds to the base.
        row("transposed power", "C = A^2'", ",", "(= C (' (^ A 2)))", "C = A^2'");
        // A further ^3 takes that transposed power as its base, so here ^ after ' groups to the
        // left.
        row("power of a transposed power", "C = A^2'^3", ",", "(= C (^ (' (^ A 2)) 3))", "C = A^2'^3");
        row("double transpose", "C = A''", ",", "(= C (' (' A)))", "C = A''");
        row("transposed product", "C = (A*B)'", ",", "(= C (' (* A B)))", "C = (A*B)'");
        row("minus before transpose", "C = -A'", ",", "(= C (neg (' A)))", "C = -A'");
        row("transposed negation", "C = (-A)'", ",", "(= C (' (neg A)))", "C = (-A)'");
        // The brackets around B' must be kept: A^B' would read as the transpose of A^B, as in the
        // row "transposed power".
        row("bracketed exponents", "C = A^(B') + A^(2*3)", ",", "(= C (+ (^ A (' B)) (^ A (* 2 3))))",
            "C = A^(B') + A^(2*3)");
        // Products group left, so the right-grouped product in the next row keeps its brackets.
        row("chain of products", "C = A*B*C", ",", "(= C (* (* A B) C))", "C = A*B*C");
        row("product in brackets", "C = A*(B*C)", ",", "(= C (* A (* B C)))", "C = A*(B*C)");
        row("differences", "C = A - B - C + (A - (B - C))", ",", "(= C (+ (- (- A B) C) (- A (- B C))))",
            "C = A - B - C + (A - (B - C))");
        row("product before sum", "C = A + B*C - (A + B)*C", ",", "(= C (- (+ A (* B C)) (* (+ A B) C)))",
            "C = A + B*C - (A + B)*C");
        // / and * share one level and group left: A/2/3*B is ((A/2)/3)*B.
        row("divisions", "C = A/2/3*B", ",", "(= C (* (/ (/ A 2) 3) B))", "C = A/2/3*B");
        row("negation before product", "C = -A*B", ",", "(= C (* (neg A) B))", "C = -A*B");
        row("negated factor", "C = A*-B", ",", "(= C (* A (neg B)))", "C = A*-B");
        row("minus minus", "C = A - -B", ",", "(= C (- A (neg B)))", "C = A - -B");
        row("unary plus", "C = +A", ",", "(= C A)", "C = A");
        // Two minus signs in a row are written back as -(-A), and the round trip in valid() checks
        // that this reads as the same tree.
        row("double negation", "C = --A", ",", "(= C (neg (neg A)))", "C = -(-A)");
        row("negated product", "C = -(A*B)", ",", "(= C (neg (* A B)))", "C = -(A*B)");
        // The middle dot and the multiplication sign read as *, and U+2212 reads as -. The
        // canonical text writes the ASCII signs.
        row("typographic signs", "C = A·B − 2×A", ",", "(= C (- (* A B) (* 2 A)))", "C = A*B - 2*A");
        // Names.
        row("cyrillic names", "Результат = Матрица_1*ё + Ёж", ",", "(= Результат (+ (* Матрица_1 ё) Ёж))",
            "Результат = Матрица_1*ё + Ёж");
        row("underscores and digits", "_x = _y1 + x2_", ",", "(= _x (+ _y1 x2_))", "_x = _y1 + x2_");
        // A quoted name can hold blanks, signs and brackets. The canonical text keeps the
        // guillemets wherever the bare name would not read back.
        row("names in guillemets", "«A b» = «x-1» + «Матрица 2»*«(C)»", ",",
            "(= «A b» (+ x-1 (* «Матрица 2» «(C)»)))", "«A b» = «x-1» + «Матрица 2»*«(C)»");
        // Guillemets are dropped where the bare name reads the same. «1» stays quoted and is a
        // Name, not the number 1.
        row("guillemets not needed", "«A» = «B» + «1»", ",", "(= A (+ B 1))", "A = B + «1»");
        // A function name with no bracket after it is an ordinary name.
        row("function names as names", "C = det + E + Inv", ",", "(= C (+ (+ det E) Inv))", "C = det + E + Inv");
        // e1 and e are names, not exponent parts, since no number comes before them.
        row("name like an exponent", "C = e1*2 + 2*e", ",", "(= C (+ (* e1 2) (* 2 e)))", "C = e1*2 + 2*e");
        // Numbers and separators.
        row("both separators", "C = 0,5*A + 1.25*B", ",", "(= C (+ (* 0.5 A) (* 1.25 B)))", "C = 0,5*A + 1,25*B");
        row("period as the separator", "C = 0.5*A", ".", "(= C (* 0.5 A))", "C = 0.5*A");
        // A number may begin with the separator, and it is written back without a leading zero.
        row("separator first", "C = ,5*A", ",", "(= C (* .5 A))", "C = ,5*A");
        // Exponent parts keep their case and sign as written, so 2E+2 is not turned into 200.
        row("exponents", "C = 1,5e-3*A + 2E+2 + 3e4", ",", "(= C (+ (+ (* 1.5e-3 A) 2E+2) 3e4))",
            "C = 1,5e-3*A + 2E+2 + 3e4");
        // Trailing zeros are kept, so 2,50 does not become 2,5.
        row("number kept as written", "C = 2,50*A", ",", "(= C (* 2.50 A))", "C = 2,50*A");
        // Functions and arguments.
        row("solve", "X = solve(A; B)", ",", "(= X (solve A B))", "X = solve(A; B)");
        // Inside a call, a comma between digits is decimal, and only ';' separates arguments. The
        // canonical text adds a blank after ';'.
        row("decimal comma beside semicolon", "Z = O(2,5;3)", ",", "(= Z (O 2.5 3))", "Z = O(2,5; 3)");
        // Twelve terms grouped left nest eleven + nodes deep. In this row only O takes two
        // arguments.
        row("every function", "F = inv(A) + det(A) + adj(A) + tr(A) + rank(A) + E(2) + rref(A) + charpoly(A)"
                              " + pinv(A) + null(A) + eig(A) + O(1; 2)",
            ",",
            "(= F (+ (+ (+ (+ (+ (+ (+ (+ (+ (+ (+ (inv A) (det A)) (adj A)) (tr A)) (rank A)) (E 2)) (rref A))"
            " (charpoly A)) (pinv A)) (null A)) (eig A)) (O 1 2)))",
            "F = inv(A) + det(A) + adj(A) + tr(A) + rank(A) + E(2) + rref(A) + charpoly(A) + pinv(A) + null(A)"
            " + eig(A) + O(1; 2)");
        row("nested calls", "C = inv(solve(A; B*2)')", ",", "(= C (inv (' (solve A (* B 2)))))",
            "C = inv(solve(A; B*2)')");
        row("result read on the right", "A = A*2", ",", "(= A (* A 2))", "A = A*2");
    }

    // Parses the text and checks both the tree and the canonical text. It then parses the
    // canonical text again and expects the same tree, so writing and reading agree.
    void valid()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QString, tree);
        QFETCH(QString, canonical);
        // The separator column holds one character, and its first Latin-1 byte goes to both parser
        // and writer.
        const char sep = separator.toLatin1()[0];
        const TParsedFormula parsed = ParseFormula(text.toStdString(), sep);
        QVERIFY2(parsed.Formula, parsed.Error.Text().c_str());
        QCOMPARE(Q(Tree(*parsed.Formula)), tree);
        const std::string written = FormulaText(*parsed.Formula, sep);
        QCOMPARE(Q(written), canonical);
        // The canonical text reads back as the same tree.
        const TParsedFormula again = ParseFormula(written, sep);
        QVERIFY2(again.Formula, again.Error.Text().c_str());
        QCOMPARE(Q(Tree(*again.Formula)), tree);
    }

    // Texts are raw bytes, so rows can hold invalid UTF-8 and long generated texts. Positions
    // count characters from 1, and a text that stops too early is reported just past its end, as
    // "C = " at 5.
    void invalid_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("message");
        const auto row = [](const char* name, const QByteArray& text, const char* separator, int position,
                            const char* message) {
            QTest::newRow(name) << text << QString::fromUtf8(separator) << position << QString::fromUtf8(message);
        };
        row("empty", "", ",", 1, "формула пуста");
        row("blanks only", "  \t ", ",", 1, "формула пуста");
        row("no result", "A + B", ",", 1, "ожидалось имя результата и «=»");
        row("no name", "= A", ",", 1, "ожидалось имя результата и «=»");
        // The fault is placed at the first non-blank character, here 3.
        row("number as result", "  2 = A", ",", 3, "ожидалось имя результата и «=»");
        row("two names", "A B = C", ",", 1, "ожидалось имя результата и «=»");
        row("nothing after =", "C = ", ",", 5, "ожидалась матрица или число");
        row("nothing after +", "C = A +", ",", 8, "ожидалась матрица или число");
        row("operator first", "C = * A", ",", 5, "ожидалась матрица или число");
        row("nothing after ^", "C = A ^ ^", ",", 9, "ожидалась матрица или число");
        row("empty brackets", "C = ()", ",", 6, "ожидалась матрица или число");
        // An unclosed bracket is reported at its opening bracket. In the next row that is the
        // outer one at 5, because the inner one is closed.
        row("unclosed bracket", "C=(A", ",", 3, "нет закрывающей скобки");
        row("unclosed inner bracket", "C = (A + (B)", ",", 5, "нет закрывающей скобки");
        // Inside brackets the expected alternative is «)»; at top level it is the end of the
        // formula, as the next row shows.
        row("juxtaposed in brackets", "C = (A B)", ",", 8, "ожидался знак действия или «)»");
        row("juxtaposed names", "C = A B", ",", 7, "ожидался знак действия или конец формулы");
        row("number before name", "C = 2A", ",", 6, "ожидался знак действия или конец формулы");
        // 2e has no exponent digits, so it reads as 2 followed by the name e at 6.
        row("e without digits", "C = 2e", ",", 6, "ожидался знак действия или конец формулы");
        row("stray closing bracket", "C = A)", ",", 6, "ожидался знак действия или конец формулы");
        row("second =", "C = A = B", ",", 7, "ожидался знак действия или конец формулы");
        // A quoted name is never taken as a function, so the bracket at 10 is unexpected.
        row("quoted name before bracket", "C = «inv»(A)", ",", 10, "ожидался знак действия или конец формулы");
        // Unknown functions are reported at the name, before the arguments are read. The row
        // "unknown before its arguments" shows this with its bracket left open.
        row("unknown function", "C = foo(A)", ",", 5, "неизвестная функция «foo»");
        // Function names are case-sensitive: Inv is unknown though inv exists.
        row("function names have case", "C = 2*Inv(A)", ",", 7, "неизвестная функция «Inv»");
        row("unknown before its arguments", "C = foo(A", ",", 5, "неизвестная функция «foo»");
        // Argument count errors also point at the function name.
        row("too many arguments", "C = inv(A; B)", ",", 5, "функции «inv» нужен один аргумент, дано: 2");
        row("too few arguments", "C = solve(A)", ",", 5, "функции «solve» нужны два аргумента, дано: 1");
        row("no arguments", "C = A + inv()", ",", 9, "функции «inv» нужен один аргумент, дано: 0");
        // Without a ';', the second argument B at 13 is unexpected.
        row("arguments without separator", "C = solve(A B)", ",", 13, "ожидалось «;» или «)»");
        row("unclosed call", "C = solve(A; B", ",", 10, "нет закрывающей скобки");
        row("stray character", "C = A # B", ",", 7, "недопустимый символ «#»");
        // A comma that is not inside a number is refused with a hint towards ';', whichever
        // decimal separator is set.
        row("comma between arguments", "C = solve(A, B)", ".", 12,
            "недопустимый символ «,»: аргументы функций разделяет знак «;»");
        row("comma with a comma separator", "C = solve(A,B)", ",", 12,
            "недопустимый символ «,»: аргументы функций разделяет знак «;»");
        // An unclosed or empty quoted name is reported at its opening guillemet.
        row("unclosed guillemet", "C = «A b + B", ",", 5, "имя в кавычках не закрыто знаком »");
        row("empty guillemets", "C = «» + B", ",", 5, "пустое имя в кавычках");
        row("closing guillemet alone", "C = A»", ",", 6, "недопустимый символ «»»");
        // Position 13 counts characters. The Cyrillic letters take two UTF-8 bytes each, so a byte
        // offset would be larger.
        row("characters, not bytes", "Матрица = Б $ В", ",", 13, "недопустимый символ «$»");
        row("characters after a quoted name", "Я = «Б в» + ?", ",", 13, "недопустимый символ «?»");
        // 1e999 overflows a double and is reported at the start of the number.
        row("number out of range", "C = 1e999*A", ",", 5, "число вне диапазона");
        // A byte outside UTF-8 is reported by its hex value, at its character position.
        row("invalid UTF-8", "C = A + \xff", ",", 9, "байт 0xFF вне UTF-8");
        // Control characters are named by code point rather than shown.
        row("control character", "C = A\x01", ",", 6, "недопустимый символ U+0001");
        // The stray # at 8 is reported, not the bracket opened at 5 that is never closed.
        row("earliest fault first", "C = (A # B", ",", 8, "недопустимый символ «#»");
        // The first bracket sits at 5, so the error lands on the bracket numbered kMaxFormulaDepth
        // + 1, the first one past the limit.
        const QByteArray deep = "C = " + QByteArray(300, '(') + "A" + QByteArray(300, ')');
        row("deep brackets", deep, ",", 5 + kMaxFormulaDepth, "вложенность глубже 256 уровней");
        // The 300 additions group to the left, so each + nests around the sum before it.
        QByteArray chain = "C = A";
        for (int k = 0; k < 300; ++k)
            chain += "+A";
        // The k-th "+" makes a tree k + 1 deep, at 4 + 2k.
        row("long chain", chain, ",", 4 + 2 * kMaxFormulaDepth, "вложенность глубже 256 уровней");
        // Unary minuses nest like brackets: the one numbered kMaxFormulaDepth + 1 sits at 5 +
        // kMaxFormulaDepth.
        row("deep minus", "C = " + QByteArray(300, '-') + "A", ",", 5 + kMaxFormulaDepth,
            "вложенность глубже 256 уровней");
    }

    // Besides Position and Message, Text() must join the two in the fixed form of an error line.
    void invalid()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, separator);
        QFETCH(int, position);
        QFETCH(QString, message);
        const TParsedFormula parsed = ParseFormula(text.toStdString(), separator.toLatin1()[0]);
        QVERIFY2(!parsed.Formula, Tree(*parsed.Formula).c_str());
        QCOMPARE(parsed.Error.Position, position);
        QCOMPARE(Q(parsed.Error.Message), message);
        QCOMPARE(Q(parsed.Error.Text()), QStringLiteral("Позиция %1: %2").arg(position).arg(message));
    }

    void chainsUpToTheLimit()
    {
        // As deep as allowed still reads, and writes back.
        std::string chain = "C = A";
        // kMaxFormulaDepth - 1 additions give a tree exactly kMaxFormulaDepth deep, by the rule in
        // invalid_data. The text is already canonical, so it must be written back unchanged.
        for (int k = 1; k < kMaxFormulaDepth; ++k)
            chain += " + A";
        const TParsedFormula parsed = ParseFormula(chain, ',');
        QVERIFY2(parsed.Formula, parsed.Error.Text().c_str());
        QCOMPARE(FormulaText(*parsed.Formula, ','), chain);
    }

    // Each row lists names in order of first appearance. Function names, numbers and the result
    // name on the left are left out.
    void namesRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // C counts here because it is read on the right, and «x y» is listed without guillemets.
        QTest::newRow("each once, first appearance first")
            << "C = B*A' + 2*inv(A) - «x y»*B + C" << QStringList{"B", "A", "x y", "C"};
        // E(2) and O(k; 1) are calls, so E and O are not names, while the exponent n and the
        // argument k are.
        QTest::newRow("inside calls and exponents") << "D = solve(E(2); Q)^n + O(k; 1)" << QStringList{"Q", "n", "k"};
        QTest::newRow("numbers only") << "C = 2*E(3)" << QStringList{};
        QTest::newRow("result not read") << "A = B" << QStringList{"B"};
        QTest::newRow("quoted and plain are one name") << "C = «A» + A" << QStringList{"A"};
    }

    // The names are copied in order, so QCOMPARE checks their order as well as their content.
    void namesRead()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        const TParsedFormula parsed = ParseFormula(text.toStdString(), ',');
        QVERIFY2(parsed.Formula, parsed.Error.Text().c_str());
        QStringList got;
        for (const std::string& name : NamesRead(*parsed.Formula))
            got << Q(name);
        QCOMPARE(got, names);
    }

    // FormulaName adds guillemets where the bare text would not read back as one name: a blank, a
    // leading digit, a sign or a Greek letter. Latin and Cyrillic names stay bare.
    void formulaName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("latin") << "Ab_1" << "Ab_1";
        QTest::newRow("cyrillic") << "Матрица" << "Матрица";
        QTest::newRow("blank") << "A b" << "«A b»";
        QTest::newRow("digit first") << "1A" << "«1A»";
        QTest::newRow("sign") << "A-1" << "«A-1»";
        QTest::newRow("greek") << "λ" << "«λ»";
        // An empty name is written as «», which the parser itself refuses (see the row "empty
        // guillemets").
        QTest::newRow("empty") << "" << "«»";
    }

    void formulaName()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        QCOMPARE(Q(FormulaName(name.toStdString())), written);
    }

    // Whatever the text, the parser answers with a formula or a position
    // inside it (or just after it); and every formula's canonical text reads
    // back as the same tree.
    void anyText()
    {
        // The pieces mix tokens of the language with stray characters. The lone byte 0xD0 is not a
        // whole UTF-8 character, so some texts are not valid UTF-8.
        const std::vector<std::string> pieces = {"A", "B1", "«x y»", "inv", "solve", "E", "O", "det", "2", "0,5", "1.5",
                                                 "1e3", "+", "-", "−", "*", "·", "/", "^", "'", "(", ")", ";", "=",
                                                 " ", "«", "»", "#", ",", "Я", "\xd0", "e"};
        // A fixed seed makes every run draw the same 20000 texts, so any failure repeats.
        std::mt19937 random(20240531);
        int formulas = 0;
        for (int n = 0; n < 20000; ++n) {
            // Odd runs start with a result and =, so more texts get far enough to parse.
            std::string text = n % 2 ? "C = " : "";
            // Up to 11 pieces are appended; zero pieces give an empty or result-only text.
            const int count = int(random() % 12);
            for (int k = 0; k < count; ++k)
                text += pieces[random() % pieces.size()];
            const TParsedFormula parsed = ParseFormula(text, ',');
            if (!parsed.Formula) {
                // Counts characters as the bytes that are not UTF-8 continuation bytes (10xxxxxx),
                // matching how positions are counted. The position may be one past the last
                // character.
                const int characters = int(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
                QVERIFY2(parsed.Error.Position >= 1 && parsed.Error.Position <= characters + 1, text.c_str());
                QVERIFY(!parsed.Error.Message.empty());
                continue;
            }
            ++formulas;
            // Every accepted formula is written and read back, and must give the same tree.
            const TParsedFormula again = ParseFormula(FormulaText(*parsed.Formula, ','), ',');
            QVERIFY2(again.Formula, (text + " -> " + FormulaText(*parsed.Formula, ',')).c_str());
            QCOMPARE(Q(Tree(*again.Formula)), Q(Tree(*parsed.Formula)));
        }
        // At least 101 texts must parse, so the round-trip check above is really exercised.
        QVERIFY(formulas > 100);
    }
};

QTEST_GUILESS_MAIN(TstFormulaParser)
#include "tst_formula_parser.moc"
