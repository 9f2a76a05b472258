#include "MatrListUnit.h"

#include "Errors.h"
#include "Matrix.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyledItemDelegate>

namespace {

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QRect& geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    // Neither button is the default: Enter in the list must not press one.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The list's rows are the designed 13 pixels high.
class TListRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(TForm2::kItemHeight);
        return size;
    }
};

} // namespace

TForm2::TForm2(TPlatform& platform, TMatrix*& pickedMatrix, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      platform_(platform), pickedMatrix_(pickedMatrix)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Список матриц"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(kDesignWidth, 242);

    Label1 = new QLabel(QStringLiteral("Label1"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(8, 5);
    Label1->adjustSize();

    LB1 = new QListWidget(this);
    LB1->setObjectName(QStringLiteral("LB1"));
    LB1->setGeometry(8, 24, 155, 177);
    LB1->setSelectionMode(QAbstractItemView::SingleSelection);
    LB1->setSortingEnabled(false);
    LB1->setUniformItemSizes(true);
    LB1->setItemDelegate(new TListRowDelegate(LB1));
    LB1->viewport()->installEventFilter(this);

    Button1 = MakeButton(this, QStringLiteral("ОК"), QRect(8, 208, 75, 25));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = MakeButton(this, QStringLiteral("Отмена"), QRect(88, 208, 75, 25));
    Button2->setObjectName(QStringLiteral("Button2"));

    setTabOrder(LB1, Button1);
    setTabOrder(Button1, Button2);
    LB1->setFocus();

    connect(Button1, &QPushButton::clicked, this, [this] { platform_.Guard([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { platform_.Guard([this] { Button2Click(); }); });
}

void TForm2::showEvent(QShowEvent* event)
{
    // The first item is chosen: Enter at once takes it.
    if (LB1->count() > 0 && LB1->selectedItems().isEmpty())
        LB1->setCurrentRow(0);
    // Centred on the screen; each call opens a new dialog, so every showing.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void TForm2::SetPrompt(const QString& prompt)
{
    Label1->setText(prompt);
    Label1->adjustSize();
    // The dialog widens so that the whole prompt shows; the list and the
    // buttons keep their places.
    const int width = std::max(kDesignWidth, Label1->x() + Label1->width() + 8);
    LB1->resize(LB1->width() + width - this->width(), LB1->height());
    setFixedSize(width, height());
}

void TForm2::AddItem(const QString& name, TMatrix* matrix)
{
    LB1->addItem(name);
    // Which of two equal names is which: the size tells.
    if (matrix)
        LB1->item(LB1->count() - 1)
            ->setToolTip(QStringLiteral("%1 × %2").arg(matrix->Data.RowCount).arg(matrix->Data.ColCount));
    objects_.push_back(matrix);
}

int TForm2::ItemIndex() const
{
    const auto selected = LB1->selectedItems();
    return selected.isEmpty() ? -1 : LB1->row(selected.constFirst());
}

void TForm2::Button1Click()
{
    // Nothing chosen (an empty list, or a selection the user took away):
    // nothing reaches a command, and the list stays for a choice.
    const int index = ItemIndex();
    if (index < 0 || index >= int(objects_.size()))
        return;
    pickedMatrix_ = objects_[size_t(index)];
    done(QDialog::Accepted);
}

void TForm2::LB1DblClick()
{
    Button1->click();
}

void TForm2::Button2Click()
{
    pickedMatrix_ = nullptr;
    done(QDialog::Rejected);
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    // Enter chooses, as a double-click does; Esc cancels, as «Отмена» does.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        platform_.Guard([this] { Button1Click(); });
        return;
    case Qt::Key_Escape:
        event->accept();
        platform_.Guard([this] { Button2Click(); });
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LB1->viewport()) {
        // A double-click anywhere in the list, on an item or not, is OK.
        if (event->type() == QEvent::MouseButtonDblClick) {
            LB1DblClick();
            return true;
        }
        // A press below the items keeps the selection, as it does in a list box.
        if (event->type() == QEvent::MouseButtonPress
            && !LB1->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
