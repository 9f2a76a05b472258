#pragma once
// The picker dialog: lists a worksheet's matrices by name and lets the user
// choose one as the second operand of a two-matrix command.

#include "Platform.h"

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class TMatrix;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // `pickedMatrix` is the opening worksheet's PickedMatrix: OK stores the
    // choice there, Cancel stores none.
    TForm2(TPlatform& platform, TMatrix*& pickedMatrix, QWidget* parent = nullptr);

    static constexpr int kItemHeight = 13;
    static constexpr int kDesignWidth = 170;

    // Opens a new dialog listing `matrixList` (entries with String and
    // Object, in order) under `prompt`; returns the matrix chosen with OK,
    // or nullptr when the dialog was closed any other way.
    template <class List>
    static TMatrix* PickMatrix(TPlatform& platform, const QString& prompt, const List& matrixList,
                               TMatrix*& pickedMatrix);

    void SetPrompt(const QString& prompt);
    void AddItem(const QString& name, TMatrix* matrix);

    void Button1Click();
    void LB1DblClick();
    void Button2Click();

    QLabel* Label1;
    QListWidget* LB1;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int ItemIndex() const;   // the selected row, -1 for none

    TPlatform& platform_;
    TMatrix*& pickedMatrix_;
    std::vector<TMatrix*> objects_;   // the items' matrices, by row
};

template <class List>
TMatrix* TForm2::PickMatrix(TPlatform& platform, const QString& prompt, const List& matrixList,
                            TMatrix*& pickedMatrix)
{
    // Whatever an earlier call picked must not come back from a closed dialog.
    pickedMatrix = nullptr;
    TForm2 dialog(platform, pickedMatrix);
    dialog.SetPrompt(prompt);
    for (const auto& entry : matrixList)
        dialog.AddItem(entry.String, entry.Object);
    platform.ExecDialog(dialog);
    return pickedMatrix;
}
