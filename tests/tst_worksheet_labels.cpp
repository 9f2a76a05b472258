// Text labels: adding by prompt and from records, the size rule, dragging,
// deleting with other buttons, and re-editing by double-click.

#include <QFontMetrics>

#include "PressLabel.h"
#include "TextLabel.h"
#include "WorksheetFixture.h"

class TestWorksheetLabels : public QObject {
    Q_OBJECT

    TWorksheetFixture f;

    // qobject_cast gives null if the entry's Object is not a TPressLabel, so later checks on a
    // wrong type fail rather than crash.
    TPressLabel* Label(int i) const { return qobject_cast<TPressLabel*>(f.sheet->LabelList[i].Object); }
    // Builds the expected box from the sheet's own font, from the text's horizontal advance and
    // the line height, so the checks follow whatever font the platform supplies instead of fixed
    // pixels.
    QSize Expected(const QString& text) const
    {
        const QFontMetrics metrics(f.sheet->font());
        return LabelBoxSize(metrics.horizontalAdvance(text), metrics.height());
    }

private slots:
    void init() { QVERIFY(f.Open()); }
    void cleanup()
    {
        // Any problem the fake platform logged during a test fails that test here, before the
        // worksheet is closed.
        QVERIFY2(f.platform.Problems().isEmpty(), qPrintable(f.platform.Problems()));
        QVERIFY(f.Close());
    }

    // The rows fit width = w + w/2 + 8 with integer division, for example 21 gives 21 + 10 + 8 =
    // 39, while 20 gives 38. Height 13 becomes 17.
    void boxSize_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("width");
        QTest::newRow("0") << 0 << 8;
        QTest::newRow("1") << 1 << 9;
        QTest::newRow("20") << 20 << 38;
        QTest::newRow("21") << 21 << 39;
        QTest::newRow("100") << 100 << 158;
    }
    void boxSize()
    {
        QFETCH(int, w);
        QFETCH(int, width);
        QCOMPARE(LabelBoxSize(w, 13), QSize(width, 17));
    }

    void boxSizeOverflow()
    {
        // By the same rule, INT32_MAX / 2 grows past INT32_MAX in width, and INT32_MAX - 2 plus 4
        // does so in height. Both must throw rather than wrap.
        QVERIFY_THROWS_EXCEPTION(EIntOverflow, LabelBoxSize(INT32_MAX / 2, 13));
        QVERIFY_THROWS_EXCEPTION(EIntOverflow, LabelBoxSize(1, INT32_MAX - 2));
    }

    // A cancelled prompt and an empty answer must both leave the sheet untouched and unmodified.
    void addByPrompt_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancelled") << true << "";
        QTest::newRow("empty answer") << false << "";
        QTest::newRow("text") << false << "Итого: A × B";
    }
    void addByPrompt()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, answer);
        // Answers are queued before the menu item fires, because the prompt takes its reply from
        // the queue.
        cancel ? f.platform.QueueInputCancel() : f.platform.QueueInput(answer);
        // The cursor is set in screen coordinates. The new label must appear at that point mapped
        // back onto the sheet, here (120, 80).
        f.platform.SetCursorPos(f.ScreenAt(QPoint(120, 80)));
        f.sheet->MenuItem(QStringLiteral("N29"))->trigger();

        QCOMPARE(f.platform.Prompts().size(), size_t(1));
        QCOMPARE(f.platform.Prompts()[0].Caption, QStringLiteral("Введите текст"));
        QCOMPARE(f.platform.Prompts()[0].Text, QStringLiteral("Введите текстовую метку"));
        if (answer.isEmpty()) {
            QCOMPARE(f.sheet->LabelList.Count(), 0);
            QVERIFY(!f.sheet->Modified);
            QVERIFY(f.sheet->Surface()->Items().isEmpty());
            return;
        }
        QCOMPARE(f.sheet->LabelList.Count(), 1);
        QCOMPARE(f.sheet->LabelList[0].String, answer);
        TPressLabel* label = Label(0);
        QCOMPARE(label->text(), answer);
        QCOMPARE(label->pos(), QPoint(120, 80));
        QCOMPARE(label->size(), Expected(answer));
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().pointSize(), 10);
        QVERIFY(label->isVisible());
        QVERIFY(f.sheet->Modified);
    }

    void addRecord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("text at (0,0)") << "Заметка" << QPoint(0, 0);
        QTest::newRow("empty text") << "" << QPoint(40, 300);
        QTest::newRow("negative place") << "x" << QPoint(-10, 5);
    }
    // A label built from a record takes its text and place as given, empty or negative alike. It
    // asks nothing and does not count as unsaved work.
    void addRecord()
    {
        QFETCH(QString, text);
        QFETCH(QPoint, at);
        f.sheet->AddLabelRecord({text.toStdString(), at.x(), at.y()});
        QVERIFY(f.platform.Prompts().empty());
        QVERIFY(!f.sheet->Modified);
        QCOMPARE(f.sheet->LabelList.Count(), 1);
        QCOMPARE(f.sheet->LabelList[0].String, text);
        QCOMPARE(Label(0)->pos(), at);
        QCOMPARE(Label(0)->size(), Expected(text));
    }

    void otherButtonsDelete_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void otherButtonsDelete()
    {
        QFETCH(Qt::MouseButton, button);
        // Both labels share a text, so removing the right one shows it is picked by widget and not
        // by its string.
        f.sheet->AddLabelRecord({"same", 10, 10});
        f.sheet->AddLabelRecord({"same", 10, 60});
        QPointer<TPressLabel> first = Label(0);
        QPointer<TPressLabel> second = Label(1);
        QTest::mousePress(second, button, {}, QPoint(3, 3));
        QCOMPARE(f.sheet->LabelList.Count(), 1);
        QCOMPARE(Label(0), first.data());
        QVERIFY(f.sheet->Modified);
        // The pressed label is hidden at once but is destroyed only later, so the pointer is still
        // valid here.
        QVERIFY(!second->isVisible());
        // Running the pending deferred deletions is what finally destroys it. The QPointer then
        // reads null while the first label survives.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!second);
        QVERIFY(first);
    }

    void leftDrags_data()
    {
        QTest::addColumn<QPoint>("delta");
        QTest::newRow("moved") << QPoint(25, -5);
        // Even a press and release with no movement marks the sheet Modified, as the check below
        // expects for both rows.
        QTest::newRow("not moved") << QPoint(0, 0);
    }
    void leftDrags()
    {
        QFETCH(QPoint, delta);
        f.sheet->AddLabelRecord({"drag me", 100, 100});
        TPressLabel* label = Label(0);
        const QPoint target = label->mapToGlobal(QPoint(4, 4)) + delta;
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseMove(label, label->mapFromGlobal(target));
        QTest::mouseRelease(label, Qt::LeftButton, {}, label->mapFromGlobal(target));
        QCOMPARE(label->pos(), QPoint(100, 100) + delta);
        QCOMPARE(f.sheet->LabelList.Count(), 1);
        QCOMPARE(Label(0), label);
        QVERIFY(f.sheet->Modified);
    }

    void reEdit_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("new text") << false << "longer text" << "longer text";
        QTest::newRow("cancelled") << true << "" << "same";
        QTest::newRow("emptied") << false << "" << "";
    }
    void reEdit()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, answer);
        QFETCH(QString, text);
        f.sheet->AddLabelRecord({"same", 10, 10});
        f.sheet->AddLabelRecord({"same", 10, 60});
        // The reply is queued before the double-click opens the edit prompt.
        cancel ? f.platform.QueueInputCancel() : f.platform.QueueInput(answer);
        QTest::mouseDClick(Label(0), Qt::LeftButton, {}, QPoint(3, 3));
        // The release completes the press sequence that the double-click started.
        QTest::mouseRelease(Label(0), Qt::LeftButton, {}, QPoint(3, 3));

        QCOMPARE(f.platform.Prompts().size(), size_t(1));
        QCOMPARE(f.platform.Prompts()[0].Caption, QStringLiteral("Редактирование"));
        QCOMPARE(f.platform.Prompts()[0].Text, QStringLiteral("Введите новый текст"));
        // The prompt opens with the label's current text.
        QCOMPARE(f.platform.Prompts()[0].Initial, QStringLiteral("same"));
        QCOMPARE(Label(0)->text(), text);
        QCOMPARE(f.sheet->LabelList[0].String, text);
        QCOMPARE(Label(0)->size(), Expected(text));
        // Only the clicked label changes; its twin with the same text keeps "same".
        QCOMPARE(Label(1)->text(), QStringLiteral("same"));
        QCOMPARE(f.sheet->LabelList[1].String, QStringLiteral("same"));
        // The double-click itself touches nothing; a new text is unsaved work.
        QCOMPARE(bool(f.sheet->Modified), text != QLatin1String("same"));
        // An empty text measures 0, so the box falls back to the 8-pixel width from the boxSize
        // table.
        if (text.isEmpty())
            QCOMPARE(Label(0)->width(), 8);
    }
};

QTEST_MAIN(TestWorksheetLabels)
#include "tst_worksheet_labels.moc"
