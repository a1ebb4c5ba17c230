// Reading a screenshot's text and covering its secrets, on screenshots drawn
// here with known words at known places.
#include "io/text_recognizer.h"
#include "io/text_bands.h"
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
    // A tall page is read in bands on separate threads: its lines come back
    // whole, in order, each word boxed where it was drawn.
    void readsItsWordsInLines_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("lineCount");
        QTest::newRow("light") << false << 1.0 << 2;
        QTest::newRow("dark, HiDPI") << true << 2.0 << 2;
        QTest::newRow("tall, in bands") << false << 2.0 << 12;
    }
    void readsItsWordsInLines()
    {
        QFETCH(bool, dark);
        QFETCH(double, ratio);
        QFETCH(int, lineCount);
        const QStringList words{"The", "quick", "brown", "fox", "jumps", "over", "the", "lazy", "dog", "again"};
        QStringList paragraph;
        for (int i = 0; i < lineCount; ++i) // lines that differ, so that their spaces form no column
            paragraph << QStringList{words[i % 10], words[(i + 3) % 10], words[(i + 7) % 10], words[(i + 1) % 10]}.join(u' ');
        QList<Line> lines;
        const QImage shot = page(paragraph, &lines, dark, ratio);
        QString error;
        const auto text = TextRecognizer::recognize(shot, QStringLiteral("eng"), &error);
        QVERIFY2(text, qPrintable(error));
        QCOMPARE(text->text, paragraph.join(u'\n'));
        QCOMPARE(text->words.size(), 4 * lineCount);
        QVERIFY(lines.last().drawn.contains(text->words.last().box.center()));
    }

    // Cuts fall in the gaps between lines, never through one, and only where the page is tall enough.
    void bandsAreCutBetweenLines_data()
    {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("bands");
        QTest::addColumn<int>("cuts");
        QTest::newRow("two bands") << 24 << 2 << 1;
        QTest::newRow("four bands") << 24 << 4 << 3;
        QTest::newRow("too short to cut") << 3 << 4 << 0;
        QTest::newRow("one band asked") << 24 << 1 << 0;
    }
    void bandsAreCutBetweenLines()
    {
        QFETCH(int, lineCount);
        QFETCH(int, bands);
        QFETCH(int, cuts);
        QList<Line> lines;
        const QImage grey = page(QStringList(lineCount, QStringLiteral("Tall letters: Qjyg")), &lines)
                                .convertToFormat(QImage::Format_Grayscale8);
        const QList<int> rows = textBandCuts(grey, bands);
        QCOMPARE(rows.size(), cuts);
        for (const int row : rows)
            for (const Line& line : lines)
                QVERIFY2(row < line.drawn.top() || row > line.drawn.bottom(), "a cut runs through a line");
        QVERIFY(std::is_sorted(rows.begin(), rows.end()));
        QImage noise(600, 1200, QImage::Format_Grayscale8);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.scanLine(y)[x] = uchar((x * 7 + y * 13) % 200);
        QVERIFY2(textBandCuts(noise, 2).isEmpty(), "no gap, no cut");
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
        const SensitiveKind kinds[] = {SensitiveKind::email, SensitiveKind::ipv4, SensitiveKind::token};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(found[i].kind, kinds[i]);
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
