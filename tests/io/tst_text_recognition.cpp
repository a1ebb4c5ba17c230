// Reading a screenshot's text and covering its secrets, on screenshots drawn
// here with known words at known places.
#include "io/text_recognizer.h"
#include "io/text_redaction.h"

#include <QPainter>
#include <QTest>

using namespace lustrelab;

namespace {

struct Line
{
    QString text;
    QRect drawn; // where its ink is, pixels
};

// Lines of text on a page, light or dark, at `ratio`; each line's drawn box is kept.
QImage page(const QStringList& texts, QList<Line>* lines, bool dark = false, double ratio = 1)
{
    QImage image(int(900 * ratio), int((40 + 50 * texts.size()) * ratio), QImage::Format_RGB32);
    image.fill(dark ? QColor(30, 30, 36) : Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(int(20 * ratio));
    painter.setFont(font);
    painter.setPen(dark ? QColor(220, 220, 220) : Qt::black);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QPoint origin(int(30 * ratio), int((50 + 50 * i) * ratio));
        painter.drawText(origin, texts[i]);
        if (lines)
            lines->append({texts[i], painter.fontMetrics().boundingRect(texts[i]).translated(origin)});
    }
    painter.end();
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace

class TestTextRecognition : public QObject
{
    Q_OBJECT
  private slots:
    void readsItsWordsInLines_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("ratio");
        QTest::newRow("light") << false << 1.0;
        QTest::newRow("dark, HiDPI") << true << 2.0;
    }
    void readsItsWordsInLines()
    {
        QFETCH(bool, dark);
        QFETCH(double, ratio);
        const QStringList paragraph{QStringLiteral("The quick brown fox jumps over"), QStringLiteral("the lazy dog again.")};
        QString error;
        const auto text = TextRecognizer::recognize(page(paragraph, nullptr, dark, ratio), QStringLiteral("eng"), &error);
        QVERIFY2(text, qPrintable(error));
        QCOMPARE(text->text, paragraph.join(u'\n'));
        QCOMPARE(text->words.size(), 10);
    }

    // Three secrets among ordinary words: three regions, each over its
    // secret's ink and clear of the words before it; the pixels change there
    // and nowhere else.
    void plantedSecretsAreCovered()
    {
        QList<Line> lines;
        const QImage shot = page({QStringLiteral("mail ana.lopez@example.com today"),
                                  QStringLiteral("host 10.20.30.40 port 22"),
                                  QStringLiteral("export KEY=AKIAIOSFODNN7EXAMPLE")},
                                 &lines);
        QList<SensitiveRegion> found;
        QString error;
        const auto covered = redactSensitiveText(shot, QStringLiteral("eng"), &found, &error);
        QVERIFY2(covered, qPrintable(error));
        QCOMPARE(found.size(), 3);
        QCOMPARE(found[0].kind, SensitiveKind::email);
        QCOMPARE(found[1].kind, SensitiveKind::ipv4);
        QCOMPARE(found[2].kind, SensitiveKind::token);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(found[i].boxes.size(), 1);
            const QRect box = found[i].boxes.first();
            QVERIFY(lines[i].drawn.intersects(box));
            QVERIFY2(box.left() > lines[i].drawn.left() + 40, "the first word stays readable");
        }
        QImage changed = covered->convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2) {
                const bool inBox = std::any_of(found.begin(), found.end(), [&](const SensitiveRegion& r) {
                    return r.boxes.first().contains(x, y);
                });
                if (!inBox)
                    QCOMPARE(changed.pixel(x, y), shot.pixel(x, y));
                else
                    QCOMPARE(changed.pixel(x, y), qRgb(0, 0, 0));
            }
    }

    void missingLanguageIsOneLine()
    {
        QString error;
        QVERIFY(!TextRecognizer::recognize(page({"x"}, nullptr), QStringLiteral("xyz"), &error));
        QVERIFY2(error.contains("'xyz'") && !error.contains('\n'), qPrintable(error));
        QVERIFY(TextRecognizer::installedLanguages().startsWith(QStringLiteral("eng")));
    }
};

QTEST_MAIN(TestTextRecognition)
#include "tst_text_recognition.moc"
