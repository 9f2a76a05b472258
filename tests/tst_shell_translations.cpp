// Qt's own texts in Russian: the standard buttons and the file dialog.

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "Translations.h"

class TestShellTranslations : public QObject {
    Q_OBJECT

private slots:
    // Every check below needs Qt's translations loaded, so a failure to install them fails the
    // case at once.
    void initTestCase() { QVERIFY(InstallQtTranslations(*qApp)); }

    void standardButtons()
    {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
        QCOMPARE(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("Сохранить"));
    }

    // Forcing Qt's own widget dialog makes its labels reachable with findChildren; a native dialog
    // has no such child widgets.
    void fileDialog()
    {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        // The untranslated English labels must be absent and at least one Cyrillic letter present;
        // all label texts, joined by "|", are printed on failure.
        QVERIFY2(!texts.contains(QStringLiteral("Look in:")), qPrintable(texts.join(u'|')));
        QVERIFY2(!texts.contains(QStringLiteral("File &name:")), qPrintable(texts.join(u'|')));
        QVERIFY2(texts.join(u'|').contains(QRegularExpression(QStringLiteral("[А-Яа-я]"))), qPrintable(texts.join(u'|')));
    }
};

QTEST_MAIN(TestShellTranslations)
#include "tst_shell_translations.moc"
