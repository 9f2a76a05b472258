// Text labels: bold single-line texts on the surface, dragged with the left
// button, deleted with any other, re-edited by a double-click.
#include "MainUnit.h"

#include <QFontMetrics>
#include <QMouseEvent>

#include "DragMove.h"
#include "PressLabel.h"
#include "Platform.h"
#include "Surface.h"
#include "TextLabel.h"
#include "UndoSteps.h"

TPressLabel* TForm1::NewLabelPanel()
{
    auto* panel = new TPressLabel(surface_);
    panel->hide();
    panel->move(2, 2);
    QFont bold = panel->font();
    bold.setPointSize(10);
    bold.setBold(true);
    panel->setFont(bold);
    panel->setAlignment(Qt::AlignCenter);
    panel->OnMousePress = [this, panel](QMouseEvent* e) {
        Guarded([&] { MoveDel(panel, e->button(), e->globalPosition()); });
    };
    panel->OnDoubleClick = [this, panel](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton)
            Guarded([&] { Panel2DblClick(panel); });
    };
    return panel;
}

void TForm1::AddTextLabel(bool atCursor, const QString& text)
{
    std::unique_ptr<TPressLabel> panel(NewLabelPanel());
    QString caption = text;
    if (caption.isEmpty())
        caption = platform_.InputBox(QStringLiteral("Введите текст"), QStringLiteral("Введите текстовую метку"),
                                     QString());
    if (caption.isEmpty())
        return;
    panel->setText(caption);
    panel->resize(LabelSize(caption));
    if (atCursor) {
        const QPoint place = CursorToClient(platform_.CursorPos());
        panel->move(place);
    }
    panel->show();
    LabelList.Add(panel->text(), panel.get());
    panel.release();
    Modified = true;
    RecordAdded(MatrixList.Count(), LabelList.Count() - 1, StepName(QStringLiteral("Добавить"), caption));
}

void TForm1::AddLabelRecord(const TLabelRec& record)
{
    const QString text = QString::fromStdString(record.Text);
    std::unique_ptr<TPressLabel> panel(NewLabelPanel());
    panel->move(record.Left, record.Top);
    panel->resize(LabelSize(text));
    panel->setText(text);
    panel->show();
    LabelList.Add(panel->text(), panel.get());
    panel.release();
}

QSize TForm1::LabelSize(const QString& text) const
{
    // Measured in the window's own font, not the label's bold one.
    const QFontMetrics metrics(font());
    return LabelBoxSize(metrics.horizontalAdvance(text), metrics.height());
}

void TForm1::MoveDel(TPressLabel* label, Qt::MouseButton button, QPointF globalPress)
{
    if (button == Qt::LeftButton) {
        // A drag is one step; a press that moves nothing is none.
        const int index = LabelList.IndexOfObject(label);
        std::function<void()> done;
        if (index >= 0)
            done = [this, label, before = LabelState(index)] {
                Guarded([&] {
                    RecordLabelChange(LabelList.IndexOfObject(label), before,
                                      StepName(QStringLiteral("Переместить"), before.Text));
                });
            };
        FollowMouse(label, globalPress, std::move(done));
        Modified = true;
        return;
    }
    // The press is still being delivered to the label: it goes afterwards.
    TItemSlot slot = TakeLabel(LabelList.IndexOfObject(label));
    Modified = true;
    const QString name = StepName(QStringLiteral("Удалить"), slot.Label.Text);
    std::vector<TItemSlot> removed;
    removed.push_back(std::move(slot));
    RecordRemoved(std::move(removed), name);
}

void TForm1::Panel2DblClick(TPressLabel* label)
{
    const int index = LabelList.IndexOfObject(label);
    const std::optional<TLabelState> before = index >= 0 ? std::optional(LabelState(index)) : std::nullopt;
    const QString text = platform_.InputBox(QStringLiteral("Редактирование"), QStringLiteral("Введите новый текст"),
                                            label->text());
    label->setText(text);
    LabelList[LabelList.IndexOfObject(label)].String = label->text();
    const QSize size = LabelSize(label->text());
    label->resize(size);
    if (before)
        RecordLabelChange(index, *before, StepName(QStringLiteral("Изменить текст"), before->Text));
}

void TForm1::N29Click()
{
    AddTextLabel(true, QString());
}
