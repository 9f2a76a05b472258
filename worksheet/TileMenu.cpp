// The tile menu PopupMenu1, shared by every grid of the worksheet, and its
// two states: normal (computations) and editing (the edit group).
#include "MainUnit.h"

#include <QAction>
#include <QMenu>

#include "MatrixGrid.h"

namespace {

using THandler = void (TForm1::*)();
using TRow = TMenuRow<THandler>;

// Items after a submenu's separator (N50 on) are our additions to the
// designed menu. The computation items have no handler here: their commands are rows of
// the computation tables, connected by name (ComputeCommands.cpp).
const TRow kPopupMenu1[] = {
    {"N1",  nullptr, "Изменить размер",          "Ins",    &TForm1::N1Click,  false},
    {"C2",  nullptr, "Cтандартные",               "",       nullptr,           false},
    {"N24", "C2",    "Единичная",                 "Ctrl+1", &TForm1::N24Click},
    {"N25", "C2",    "Нулевая",                   "Ctrl+0", &TForm1::N25Click},
    {"N46", nullptr, "Загрузить из файла...",     "",       &TForm1::N46Click, false},
    {"N4",  nullptr, "Заполнить...",              "Ctrl+F", &TForm1::N4Click,  false},
    {"C1",  nullptr, "Cохранить",                 "Ctrl+S", &TForm1::C1Click,  false},
    {"N2",  nullptr, "Редактировать",             "Ctrl+E", &TForm1::N2Click},
    {"N35", nullptr, "Вычислить",                 "",       nullptr},
    {"N5",  "N35",   "Определитель",              "Ctrl+D", &TForm1::N5Click},
    {"N6",  "N35",   "Алг. дополнение",           "Ctrl+A", &TForm1::N6Click},
    {"N50", "N35",   "-",                         "",       nullptr},
    {"N51", "N35",   "Точный определитель",       "",       &TForm1::N51Click},
    {"N52", "N35",   "Ранг",                      "",       &TForm1::N52Click},
    {"N10", nullptr, "Преобразовать",             "",       nullptr},
    {"N9",  "N10",   "Обратн. матрица",           "",       nullptr},
    {"N8",  "N10",   "Транспонировать",           "",       nullptr},
    {"N7",  "N10",   "Матрица алг. дополнений",   "",       nullptr},
    {"N16", "N10",   "Умножение на число",        "",       nullptr},
    {"N32", "N10",   "Обмена строк",              "",       nullptr},
    {"N33", "N10",   "Обмена столбцов",           "",       nullptr},
    {"N18", nullptr, "Матрица преобразования",    "",       nullptr},
    {"N19", "N18",   "Обратн. матрица",           "",       nullptr},
    {"N20", "N18",   "Транспонирование",          "",       nullptr},
    {"N21", "N18",   "Матрица алг. дополнений",   "",       nullptr},
    {"N17", "N18",   "Умножение на число",        "",       nullptr},
    {"N30", "N18",   "Обмена строк",              "",       nullptr},
    {"N31", "N18",   "Обмена столбцов",           "",       nullptr},
    {"N53", "N18",   "-",                         "",       nullptr},
    {"N54", "N18",   "Точная обратная матрица",   "",       nullptr},
    {"N3",  nullptr, "Др. операции",              "",       nullptr},
    {"N13", "N3",    "Умножение на матрицу...",   "",       nullptr},
    {"N14", "N3",    "Сложение с...",             "",       nullptr},
    {"N15", "N3",    "Вычитание...",              "",       nullptr},
    {"N23", "N3",    "Копирование матрицы...",    "",       nullptr},
    {"C3",  "N3",    "Cравнение с матрицей...",   "",       &TForm1::C3Click},
    {"N55", "N3",    "-",                         "",       nullptr},
    {"N56", "N3",    "Решение системы...",        "",       nullptr},
    {"N22", nullptr, "-",                         "",       nullptr},
    {"N11", nullptr, "Удалить",                   "Del",    &TForm1::N11Click},
    {"N12", nullptr, "Переименовать",             "Ctrl+R", &TForm1::N12Click},
    {"N43", nullptr, "Комментарий...",            "",       &TForm1::N43Click, false},
    {"N57", nullptr, "-",                         "",       nullptr},
    {"N58", nullptr, "Копировать",                "Ctrl+C", &TForm1::N58Click},
};

// The groups the two menu states switch, each in its order.
const char* const kNormalGroup[] = {"N2", "N10", "N35", "N18", "N3"};
const char* const kEditGroup[] = {"C1", "N4", "N1", "C2", "N46", "N43"};

} // namespace

void TForm1::BuildTileMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AddMenu(PopupMenu1, kPopupMenu1);
    ConnectComputations();

    // The tile menu's shortcuts act while a tile grid, or its open cell
    // editor, has the focus: every grid carries them (AddMatrixTile).
    QList<QMenu*> menus = PopupMenu1->findChildren<QMenu*>();
    menus << PopupMenu1;
    for (QMenu* menu : menus)
        for (QAction* action : menu->actions())
            if (!action->shortcut().isEmpty()) {
                action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
                tileShortcuts_ << action;
            }
}

void TForm1::HideItems(std::span<const char* const> names)
{
    for (const char* name : names) {
        QAction* item = MenuItem(QString::fromLatin1(name));
        item->setVisible(false);
        item->setEnabled(false);
    }
}

void TForm1::ShowItems(std::span<const char* const> names)
{
    for (const char* name : names) {
        QAction* item = MenuItem(QString::fromLatin1(name));
        item->setVisible(true);
        item->setEnabled(true);
    }
}

void TForm1::EnterEditState()
{
    HideItems(kNormalGroup);
    ShowItems(kEditGroup);
}

void TForm1::EnterNormalState()
{
    ShowItems(kNormalGroup);
    HideItems(kEditGroup);
}

bool TForm1::ItemReachable(const QAction* item) const
{
    // A shortcut fires only while its item and every submenu above it are
    // enabled; Qt itself looks at the item alone.
    for (; item; item = parentItems_.value(item))
        if (!item->isEnabled())
            return false;
    return true;
}
