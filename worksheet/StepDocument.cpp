/*
 * Builds a rich-text document of a step-by-step solution: a bold title, the preamble lines, the
 * starting matrix, numbered steps with their matrices, and a framed answer. Each matrix goes into
 * the text as an object replacement character whose format carries an index into TMatrixObjects.
 * The document's layout then asks that handler to size and paint it. TWriter holds the cursor and
 * registers each matrix with the handler as it writes. Matrix geometry is measured on first
 * request and cached until the layout's paint device or the document's default font changes.
 */
#include "StepDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextObjectInterface>

#include <algorithm>
#include <optional>
#include <vector>

#include "StepTexts.h"

namespace {

// The custom object type that the layout routes to TMatrixObjects, and the property key under
// which each object's format stores the index returned by TMatrixObjects::Add.
constexpr int kMatrixObject = QTextFormat::UserObject + 1;
constexpr int kMatrixIndex = QTextFormat::UserProperty + 1;
const QColor kPivotColor(0xff, 0xe0, 0x8a);
// The typographic minus sign, drawn before negative numbers and before λ.
const QString kMinus = QStringLiteral("−");

// One matrix as a step shows it.
struct TShownMatrix {
    const TStepMatrix* Matrix;
    int PivotRow = 0;   // from 1; 0: none
    int PivotCol = 0;
};

// Where a matrix's parts go, in the units of the device it is measured for.
struct TGeometry {
    std::vector<qreal> ColLeft, ColWidth, RowTop, RowHeight;
    // Bracket is the width of each bracket strip, BarGap the extra space inserted before the
    // augmented column, Line the pen width; all lengths are measured from the object's top left
    // corner.
    qreal Width = 0, Height = 0, Bracket = 0, BarGap = 0, Line = 1;
};

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }
// A fraction counts as whole only when its denominator text is exactly "1"; it is then drawn as
// plain text with no bar.
bool Whole(const TFraction& f) { return f.Denominator == "1"; }

// The matrices of a solution, painted by the document's layout.
class TMatrixObjects : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // The solution is held so that the TStepMatrix pointers stored in matrices_ stay valid for as
    // long as this handler lives.
    TMatrixObjects(std::shared_ptr<const TStepSolution> solution, QObject* parent)
        : QObject(parent), solution_(std::move(solution))
    {
    }
    // Indices count from 0 in order of insertion; the writer stores the returned index in the
    // object's format.
    int Add(TShownMatrix shown)
    {
        matrices_.push_back(shown);
        return int(matrices_.size()) - 1;
    }

    QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override
    {
        // The layout asks for the size before painting, so this call is usually the one that fills
        // the geometry cache.
        const TGeometry& g = Geometry(document, format.property(kMatrixIndex).toInt());
        return {g.Width, g.Height};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                    const QTextFormat& format) override
    {
        const int index = format.property(kMatrixIndex).toInt();
        const TShownMatrix& shown = matrices_[size_t(index)];
        const TStepMatrix& m = *shown.Matrix;
        const TGeometry& g = Geometry(document, index);
        const QFontMetricsF metrics = Metrics(document);
        painter->save();
        painter->translate(rect.topLeft());
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setFont(document->defaultFont());
        QPen pen(painter->pen().color(), g.Line);
        painter->setPen(pen);
        // The pivot is highlighted only when both its row and column are set; both count from 1,
        // hence the −1. For example, PivotRow 2 and PivotCol 1 fill the cell at RowTop[1] and
        // ColLeft[0].
        if (shown.PivotRow > 0 && shown.PivotCol > 0)
            painter->fillRect(QRectF(g.ColLeft[size_t(shown.PivotCol - 1)], g.RowTop[size_t(shown.PivotRow - 1)],
                                     g.ColWidth[size_t(shown.PivotCol - 1)], g.RowHeight[size_t(shown.PivotRow - 1)]),
                              kPivotColor);
        for (int r = 0; r < m.Rows; ++r)
            for (int c = 0; c < m.Cols; ++c)
                DrawCell(*painter, metrics, m, r, c,
                         QRectF(g.ColLeft[size_t(c)], g.RowTop[size_t(r)], g.ColWidth[size_t(c)],
                                g.RowHeight[size_t(r)]));
        // Brackets (or a determinant's bars) and the augmented matrix's bar.
        const qreal top = g.Line, bottom = g.Height - g.Line, w = g.Bracket;
        // A determinant gets straight bars down the middle of each bracket strip; otherwise each
        // bracket is a quadratic curve whose control point lies on the outer edge at mid-height,
        // so it bulges outward.
        if (m.Determinant) {
            painter->drawLine(QPointF(w / 2, top), QPointF(w / 2, bottom));
            painter->drawLine(QPointF(g.Width - w / 2, top), QPointF(g.Width - w / 2, bottom));
        } else {
            QPainterPath left(QPointF(w, top));
            left.quadTo(QPointF(0, g.Height / 2), QPointF(w, bottom));
            QPainterPath right(QPointF(g.Width - w, top));
            right.quadTo(QPointF(g.Width, g.Height / 2), QPointF(g.Width - w, bottom));
            painter->drawPath(left);
            painter->drawPath(right);
        }
        // A bar is drawn only between two columns, so AugmentedFrom 0 or any value of at least
        // Cols draws none; it sits in the middle of the BarGap that Measure inserted before column
        // AugmentedFrom.
        if (m.AugmentedFrom > 0 && m.AugmentedFrom < m.Cols) {
            const qreal x = g.ColLeft[size_t(m.AugmentedFrom)] - g.BarGap / 2;
            painter->drawLine(QPointF(x, top + g.Line), QPointF(x, bottom - g.Line));
        }
        painter->restore();
    }

private:
    QFontMetricsF Metrics(QTextDocument* document) const
    {
        // Measured for the device the layout is for: the screen, or the printer when printing.
        QPaintDevice* device = document->documentLayout()->paintDevice();
        // Without a paint device, the font's default metrics are used.
        return device ? QFontMetricsF(document->defaultFont(), device) : QFontMetricsF(document->defaultFont());
    }

    // A number's size: whole as text, a fraction stacked with its minus before it.
    static QSizeF NumberSize(const QFontMetricsF& metrics, const TFraction& f)
    {
        // A whole number is one line high; a fraction is two lines plus a quarter line for the
        // bar, so a 16-pixel line gives a fraction 36 pixels high, half an average character wider
        // than its wider part.
        const qreal line = metrics.height();
        const qreal sign = IsNegative(f) ? metrics.horizontalAdvance(kMinus) : 0;
        if (Whole(f))
            return {sign + metrics.horizontalAdvance(Text(Magnitude(f.Numerator))), line};
        const qreal bar = std::max(metrics.horizontalAdvance(Text(Magnitude(f.Numerator))),
                                   metrics.horizontalAdvance(QString::fromStdString(f.Denominator)));
        return {sign + bar + metrics.averageCharWidth() / 2, 2 * line + line / 4};
    }

    // What follows the number of a cell that stands for a − λ.
    static QString LambdaSuffix() { return QStringLiteral(" − λ"); }

    // A cell's size: its number, and " − λ" beside it where it stands for
    // a − λ ("−λ" alone for a = 0).
    static QSizeF CellSize(const QFontMetricsF& metrics, const TStepMatrix& m, int r, int c)
    {
        if (!m.HasLambda(r, c))
            return NumberSize(metrics, m.At(r, c));
        // A diagonal entry of 0 shows only "−λ", sized as that text on one line.
        if (m.At(r, c).Numerator == "0")
            return {metrics.horizontalAdvance(kMinus + QStringLiteral("λ")), metrics.height()};
        const QSizeF number = NumberSize(metrics, m.At(r, c));
        return {number.width() + metrics.horizontalAdvance(LambdaSuffix()), number.height()};
    }

    static void DrawCell(QPainter& painter, const QFontMetricsF& metrics, const TStepMatrix& m, int r, int c,
                         const QRectF& cell)
    {
        if (!m.HasLambda(r, c)) {
            DrawNumber(painter, metrics, m.At(r, c), cell);
            return;
        }
        // This baseline centres one line of text vertically on the cell's middle; the whole cell
        // content is centred horizontally from left.
        const qreal baseline = cell.center().y() + (metrics.ascent() - metrics.descent()) / 2;
        const QSizeF size = CellSize(metrics, m, r, c);
        const qreal left = cell.center().x() - size.width() / 2;
        if (m.At(r, c).Numerator == "0") {
            painter.drawText(QPointF(left, baseline), kMinus + QStringLiteral("λ"));
            return;
        }
        // The number in a cell of its own width, then the suffix.
        const qreal numberWidth = NumberSize(metrics, m.At(r, c)).width();
        // DrawNumber centres the number in a box exactly as wide as the number, so it starts at
        // left and the suffix follows it directly.
        DrawNumber(painter, metrics, m.At(r, c), QRectF(left, cell.top(), numberWidth, cell.height()));
        painter.drawText(QPointF(left + numberWidth, baseline), LambdaSuffix());
    }

    static void DrawNumber(QPainter& painter, const QFontMetricsF& metrics, const TFraction& f, const QRectF& cell)
    {
        const QSizeF size = NumberSize(metrics, f);
        // x starts at the left edge of the centred number box and moves past the minus sign once
        // that is drawn, so the rest is laid out after the sign.
        qreal x = cell.center().x() - size.width() / 2;
        const qreal axis = cell.center().y();
        const qreal textMiddle = (metrics.ascent() - metrics.descent()) / 2;   // baseline below the axis
        if (IsNegative(f)) {
            painter.drawText(QPointF(x, axis + textMiddle), kMinus);
            x += metrics.horizontalAdvance(kMinus);
        }
        const QString numerator = Text(Magnitude(f.Numerator));
        if (Whole(f)) {
            painter.drawText(QPointF(x, axis + textMiddle), numerator);
            return;
        }
        const QString denominator = QString::fromStdString(f.Denominator);
        // The width left after the sign: the wider of the two texts plus half an average
        // character. Both texts are centred on this bar.
        const qreal bar = size.width() - (x - (cell.center().x() - size.width() / 2));
        // The numerator's descent ends one gap above the bar and the denominator's ascent begins
        // one gap below it.
        const qreal gap = metrics.height() / 8;
        painter.drawText(QPointF(x + (bar - metrics.horizontalAdvance(numerator)) / 2, axis - gap - metrics.descent()),
                         numerator);
        painter.drawLine(QPointF(x, axis), QPointF(x + bar, axis));
        painter.drawText(QPointF(x + (bar - metrics.horizontalAdvance(denominator)) / 2, axis + gap + metrics.ascent()),
                         denominator);
    }

    const TGeometry& Geometry(QTextDocument* document, int index)
    {
        const QPaintDevice* device = document->documentLayout()->paintDevice();
        // A new device or font invalidates every measurement, as when printing measures against
        // the printer.
        if (device != cachedDevice_ || document->defaultFont() != cachedFont_) {
            geometries_.clear();
            cachedDevice_ = device;
            cachedFont_ = document->defaultFont();
        }
        // The cache grows to match matrices added since the last call; new entries stay empty
        // until they are first requested.
        geometries_.resize(matrices_.size());
        std::optional<TGeometry>& cached = geometries_[size_t(index)];
        if (!cached)
            cached = Measure(Metrics(document), matrices_[size_t(index)]);
        return *cached;
    }

    static TGeometry Measure(const QFontMetricsF& metrics, const TShownMatrix& shown)
    {
        const TStepMatrix& m = *shown.Matrix;
        TGeometry g;
        // Cells get horizontal padding on both sides and vertical padding above and below. Each
        // column takes its widest cell and each row its tallest.
        g.Line = std::max<qreal>(1, metrics.lineWidth());
        const qreal padX = metrics.averageCharWidth() * 0.8, padY = metrics.height() / 6;
        g.Bracket = metrics.averageCharWidth() * 0.8;
        g.BarGap = metrics.averageCharWidth();
        g.ColWidth.assign(size_t(m.Cols), 0);
        g.RowHeight.assign(size_t(m.Rows), 0);
        for (int r = 0; r < m.Rows; ++r)
            for (int c = 0; c < m.Cols; ++c) {
                const QSizeF size = CellSize(metrics, m, r, c);
                g.ColWidth[size_t(c)] = std::max(g.ColWidth[size_t(c)], size.width() + 2 * padX);
                g.RowHeight[size_t(r)] = std::max(g.RowHeight[size_t(r)], size.height() + 2 * padY);
            }
        // Columns run from the left bracket plus half a pad. With an average character width of 10
        // (padX 8, Bracket 8, BarGap 10), two columns 30 wide and AugmentedFrom 1 give ColLeft 12
        // and 52, and Width 82 + 4 + 8 = 94.
        qreal x = g.Bracket + padX / 2;
        for (int c = 0; c < m.Cols; ++c) {
            if (c == m.AugmentedFrom)
                x += g.BarGap;
            g.ColLeft.push_back(x);
            x += g.ColWidth[size_t(c)];
        }
        g.Width = x + padX / 2 + g.Bracket;
        // Rows stack from one vertical pad down, and the height adds one more pad below the last
        // row.
        qreal y = padY;
        for (int r = 0; r < m.Rows; ++r) {
            g.RowTop.push_back(y);
            y += g.RowHeight[size_t(r)];
        }
        g.Height = y + padY;
        return g;
    }

    std::shared_ptr<const TStepSolution> solution_;   // what the matrices point into
    std::vector<TShownMatrix> matrices_;
    // Parallel to matrices_; an empty entry has not been measured for the current device and font.
    std::vector<std::optional<TGeometry>> geometries_;
    const QPaintDevice* cachedDevice_ = nullptr;
    QFont cachedFont_;
};

// Writes blocks at one cursor; first_ is true while the current block is the empty one that the
// document or a new frame starts with.
class TWriter {
public:
    TWriter(QTextDocument& document, TMatrixObjects& objects) : cursor_(&document), objects_(objects) {}

    void Paragraph(const QString& text, bool bold = false, qreal scale = 1.0, qreal topMargin = 6)
    {
        QTextBlockFormat block;
        block.setTopMargin(topMargin);
        QTextCharFormat chars;
        if (bold)
            chars.setFontWeight(QFont::Bold);
        // Scaling multiplies the default font's point size: 1.25 makes the title a quarter larger.
        if (scale != 1.0)
            chars.setFontPointSize(cursor_.document()->defaultFont().pointSizeF() * scale);
        NewBlock(block, chars);
        cursor_.insertText(text, chars);
    }
    // "n. phrase", the number bold.
    void Step(int number, const QString& phrase)
    {
        QTextBlockFormat block;
        block.setTopMargin(8);
        NewBlock(block, {});
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor_.insertText(QString::number(number) + QStringLiteral(". "), bold);
        cursor_.insertText(phrase, QTextCharFormat());
    }
    // Starts a block indented by 16 and puts the optional prefix and the matrix object on it, both
    // middle-aligned so the prefix sits level with the matrix's centre.
    void Matrix(const TShownMatrix& shown, const QString& prefix = {})
    {
        QTextBlockFormat block;
        block.setLeftMargin(16);
        block.setTopMargin(4);
        NewBlock(block, {});
        QTextCharFormat middle;
        middle.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        if (!prefix.isEmpty())
            cursor_.insertText(prefix, middle);
        QTextCharFormat object = middle;
        object.setObjectType(kMatrixObject);
        object.setProperty(kMatrixIndex, objects_.Add(shown));
        cursor_.insertText(QString(QChar::ObjectReplacementCharacter), object);
    }
    // The answer's frame; the text written until EndFrame goes in it.
    void BeginFrame()
    {
        QTextFrameFormat frame;
        frame.setBorder(1);
        frame.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        frame.setBorderBrush(QColor(0x40, 0x40, 0x40));
        frame.setPadding(10);
        frame.setTopMargin(12);
        // Inserting the frame moves the cursor into its first block, which the next NewBlock
        // reuses.
        cursor_.insertFrame(frame);
        first_ = true;
    }
    void EndFrame()
    {
        // Moves the cursor past the frame to the root frame's end, so later text would not land
        // inside the frame.
        cursor_ = cursor_.document()->rootFrame()->lastCursorPosition();
        first_ = false;
    }

private:
    void NewBlock(const QTextBlockFormat& block, const QTextCharFormat& chars)
    {
        // The document's and a new frame's first block are there already.
        if (first_) {
            cursor_.setBlockFormat(block);
            cursor_.setBlockCharFormat(chars);
            first_ = false;
        } else {
            cursor_.insertBlock(block, chars);
        }
    }

    QTextCursor cursor_;
    TMatrixObjects& objects_;
    bool first_ = true;
};

} // namespace

std::unique_ptr<QTextDocument> StepDocument(std::shared_ptr<const TStepSolution> solution)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(12);
    // The handler is parented to the document, so it is destroyed with it; it must be registered
    // before the layout sizes any object.
    auto* objects = new TMatrixObjects(solution, document.get());
    document->documentLayout()->registerHandler(kMatrixObject, objects);

    TWriter out(*document, *objects);
    out.Paragraph(Text(solution->Title), true, 1.25, 0);
    for (const std::string& line : solution->Preamble)
        out.Paragraph(Text(line));
    out.Paragraph(QStringLiteral("Исходная матрица:"));
    // The starting matrix shows no pivot.
    out.Matrix({&solution->Start, 0, 0});
    int number = 0;
    for (const TStep& step : solution->Steps) {
        out.Step(++number, Text(step.Phrase));
        // A step without a matrix shows only its numbered phrase.
        if (!step.Matrix)
            continue;
        // The running factor of the determinant: det = f · |…|.
        out.Matrix({&*step.Matrix, step.PivotRow, step.PivotCol},
                   step.Factor ? Text(DeterminantPrefix(*step.Factor)) : QString());
    }
    // The answer heading has no top margin, as it is the frame's first block.
    out.BeginFrame();
    out.Paragraph(QStringLiteral("Ответ."), true, 1.0, 0);
    for (const std::string& line : solution->AnswerLines)
        out.Paragraph(Text(line));
    if (solution->AnswerMatrix)
        out.Matrix({&*solution->AnswerMatrix, 0, 0});
    out.EndFrame();
    return document;
}

#include "StepDocument.moc"
