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
        FollowMouse(label, globalPress, {});
        Modified = true;
        return;
    }
    LabelList.Delete(LabelList.IndexOfObject(label));
    // The press is still being delivered to the label: let it go afterwards.
    label->hide();
    label->deleteLater();
    Modified = true;
}

void TForm1::Panel2DblClick(TPressLabel* label)
{
    const QString text = platform_.InputBox(QStringLiteral("Редактирование"), QStringLiteral("Введите новый текст"),
                                            label->text());
    label->setText(text);
    LabelList[LabelList.IndexOfObject(label)].String = label->text();
    const QSize size = LabelSize(label->text());
    label->resize(size);
}

void TForm1::N29Click()
{
    AddTextLabel(true, QString());
}
