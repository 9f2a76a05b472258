// Text labels: bold single-line texts on the surface, dragged with the left
// button, deleted with any other, re-edited by a double-click.
#include "MainUnit.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QStatusBar>

#include "DragMove.h"
#include "Errors.h"
#include "Platform.h"
#include "PressLabel.h"
#include "Recording.h"
#include "Surface.h"
#include "TextLabel.h"
#include "TileFactory.h"
#include "UndoSteps.h"

// Throws EListError on an index outside the list rather than returning null.
TPressLabel* TForm1::Label(int index) const
{
    if (index < 0 || size_t(index) >= labels_.size())
        throw EListError(index);
    return labels_[size_t(index)];
}

// Builds the widget for the label record at index and wires its mouse signals through Guarded. It
// stays hidden while it is styled, sized and stacked. Ownership goes to the surface_ parent on
// release.
TPressLabel* TForm1::NewLabel(int index)
{
    auto panel = std::make_unique<TPressLabel>(surface_);
    panel->hide();
    QFont bold = panel->font();
    bold.setPointSize(10);
    bold.setBold(true);
    panel->setFont(bold);
    panel->setAlignment(Qt::AlignCenter);
    TPressLabel* label = panel.get();
    // Each handler looks the label up again at every event, because indexes shift when labels are
    // removed.
    connect(label, &TPressLabel::Pressed, this,
            [this, label](QMouseEvent* e) { Guarded([&] { MoveDel(label, e->button(), e->globalPosition()); }); });
    connect(label, &TPressLabel::DoubleClicked, this, [this, label](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton)
            Guarded([&] { Panel2DblClick(label); });
    });
    ShowLabel(label, doc_.Sheet.Label(index));
    PlaceInStack(label, doc_.Sheet.Label(index).Layer);
    panel->show();
    return panel.release();
}

void TForm1::ShowLabel(TPressLabel* label, const TLabelRecord& record)
{
    if (!label)
        return;
    label->setText(record.Text);
    label->resize(LabelSize(record.Text));
    label->move(ShownPosition(record.Pos));
}

void TForm1::AddLabelRecord(const TLabelRec& record)
{
    ::AddLabelRecord(doc_.Sheet, record);
}

QSize TForm1::LabelSize(const QString& text) const
{
    // Measured in the window's own font, not the label's bold one.
    const QFontMetrics metrics(font());
    // LabelBoxSize turns the text's advance and line height into the box.
    return LabelBoxSize(metrics.horizontalAdvance(text), metrics.height());
}

void TForm1::MoveDel(TPressLabel* label, Qt::MouseButton button, QPointF globalPress)
{
    // A label no longer in LabelList is ignored.
    const int index = LabelList.IndexOfObject(label);
    if (index < 0)
        return;
    // A press counts as a change, also one that moves nothing.
    doc_.History.MarkTouched();
    if (button == Qt::LeftButton) {
        // A drag is one step; a press that moves nothing is none.
        FollowMouse(label, globalPress, [this, label, before = doc_.Sheet.Label(index)] {
            Guarded([&] {
                const int now = LabelList.IndexOfObject(label);
                if (now < 0)
                    return;
                const QPoint at = label->pos();
                doc_.Sheet.Change<TLabelRecord>(now, TPart::Place, [at](TLabelRecord& l) { l.Pos = at; });
                RecordLabelChange(doc_.Context, now, before, StepName(QStringLiteral("Переместить"), before.Text));
            });
        });
        return;
    }
    // Any button other than left deletes. The name is taken before TakeItem removes the record.
    const QString name = StepName(QStringLiteral("Удалить"), doc_.Sheet.Label(index).Text);
    std::vector<TItemSlot> removed;
    removed.push_back(TakeItem(doc_.Sheet, TItemKind::Label, index));
    RecordRemoved(doc_.Context, std::move(removed), name);
    SB->showMessage(QStringLiteral("Надпись удалена — Ctrl+Z вернёт её"));
}

void TForm1::Panel2DblClick(TPressLabel* label)
{
    const int index = LabelList.IndexOfObject(label);
    if (index < 0)
        return;
    // The copy kept here is what the undo step restores, and the step is named after the old text.
    const TLabelRecord before = doc_.Sheet.Label(index);
    const QString text = platform_.InputBox(QStringLiteral("Редактирование"), QStringLiteral("Введите новый текст"),
                                            before.Text);
    doc_.Sheet.Change<TLabelRecord>(index, TPart::Texts, [&](TLabelRecord& l) { l.Text = text; });
    RecordLabelChange(doc_.Context, index, before, StepName(QStringLiteral("Изменить текст"), before.Text));
}
