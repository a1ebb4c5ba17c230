// Redact Sensitive on a composed tab: the redact boxes over the planted
// secrets, one undo for all, and a second request while one runs. (Copy
// Text's lines are checked through the window, in tst_text_commands.)
#include "state/app_state.h"
#include "state/text_actions.h"
#include "state_fixtures.h"
#include "test_fixtures.h"

#include <QSignalSpy>
#include <QTest>

using namespace lustrelab;
using test::composed;

class TestTextActions : public QObject
{
    Q_OBJECT
    test::IsolatedHome m_home;
    QTemporaryDir m_templates;

  private slots:
    void redactsPlantedSecretsInOneStep()
    {
        AppState state(m_templates.path());
        state.loadImage(statetest::terminalImage({900, 200}, 20,
                                                 {"$ git config user.email dev@example.org",
                                                  "$ ping -c 3 172.16.254.1",
                                                  "$ export AWS_KEY=AKIAIOSFODNN7EXAMPLE"}),
                        false);
        QVERIFY(composed(state));
        const QImage before = *state.currentTab()->processedImage;
        TextActions& text = state.textActions();
        QSignalSpy found(&text, &TextActions::summaryChanged);
        text.redactSensitive();
        QVERIFY(text.isBusy());
        QSignalSpy refused(&text, &TextActions::message);
        text.copyText(); // a second request while one runs is answered, not queued
        QCOMPARE(refused.size(), 1);
        QVERIFY(found.wait(20000));
        QCOMPARE(text.summary(), QStringLiteral("Found 1 email address, 1 key or token, 1 IPv4 address."));
        QCOMPARE(state.currentShapeOverlays().size(), 3);
        for (const ShapeOverlay& box : state.currentShapeOverlays())
            QCOMPARE(box.shapeType, ShapeType::redact);
        QCOMPARE(state.selectedShapeOverlayId(), state.currentShapeOverlays().first().id);

        // The boxes change the picture over the secrets only: the prompts stay.
        QVERIFY(composed(state));
        const QImage after = *state.currentTab()->processedImage;
        const double x = 64 + 20, firstLine = 64 + 45; // default padding, then the drawn text
        QCOMPARE(after.pixel(int(x + 5), int(firstLine)), before.pixel(int(x + 5), int(firstLine)));
        QVERIFY(after != before);

        state.undo();
        QVERIFY(state.currentShapeOverlays().isEmpty());
    }

    void describesCounts_data()
    {
        QTest::addColumn<QList<SensitiveRegion>>("regions");
        QTest::addColumn<QString>("described");
        QTest::newRow("none") << QList<SensitiveRegion>{} << "nothing";
        QTest::newRow("plural and table order")
            << QList<SensitiveRegion>{{SensitiveKind::phone, {}}, {SensitiveKind::email, {}}, {SensitiveKind::email, {}}}
            << "2 email addresses, 1 phone number";
    }
    void describesCounts()
    {
        QFETCH(QList<SensitiveRegion>, regions);
        QTEST(TextActions::describe(regions), "described");
    }

    // Each line's box in the chosen style; a pixelate box gets cells at
    // least as tall as its line, never ones small enough to read back.
    void boxesInTheChosenStyle_data()
    {
        QTest::addColumn<ShapeType>("style");
        QTest::addColumn<int>("lineHeight");
        QTest::addColumn<double>("cellSize");
        QTest::newRow("solid box, black") << ShapeType::redact << 24 << 12.0;
        QTest::newRow("grey mosaic") << ShapeType::blur << 24 << 12.0;
        QTest::newRow("pixelate: cells as tall as the line") << ShapeType::pixelate << 24 << 24.0;
        QTest::newRow("pixelate: never under 16") << ShapeType::pixelate << 9 << 16.0;
    }
    void boxesInTheChosenStyle()
    {
        QFETCH(ShapeType, style);
        QFETCH(int, lineHeight);
        QFETCH(double, cellSize);
        const QList<SensitiveRegion> found{{SensitiveKind::email, {QRect(50, 100, 200, lineHeight)}}};
        const QList<ShapeOverlay> boxes = TextActions::redactBoxes(found, QSize(400, 200), style);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].shapeType, style);
        QCOMPARE(boxes[0].fillColor.has_value(), style == ShapeType::redact);
        if (style == ShapeType::pixelate)
            QCOMPARE(boxes[0].cellSize, cellSize);
    }
};

QTEST_MAIN(TestTextActions)
#include "tst_text_actions.moc"
