// Reading a screenshot's text, on screenshots drawn here with known words at
// known places; the secrets found in that text: a row that must be found and
// a row that must not, for every kind. What `compose --redact` covers on the
// written file: tst_redact_command.
#include "io/text_bands.h"
#include "io/text_preparation.h"
#include "io/text_recognizer.h"
#include "model/recognized_text.h"
#include "model/sensitive_text.h"
#include "test_fixtures.h"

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
        const QStringList words{"The",  "quick", "brown", "fox", "jumps",
                                "over", "the",   "lazy",  "dog", "again"};
        QStringList paragraph;
        for (int i = 0; i < lineCount; ++i) // lines that differ, so that their spaces form no column
            paragraph << QStringList{words[i % 10], words[(i + 3) % 10], words[(i + 7) % 10],
                                     words[(i + 1) % 10]}
                             .join(u' ');
        QList<Line> lines;
        const QImage shot = page(paragraph, &lines, dark, ratio);
        QString error;
        const auto text = TextRecognizer::recognize(shot, QStringLiteral("eng"), &error);
        QVERIFY2(text, qPrintable(error));
        QCOMPARE(text->text, paragraph.join(u'\n'));
        QCOMPARE(text->words.size(), 4 * lineCount);
        QVERIFY(lines.last().drawn.contains(text->words.last().box.center()));
        QVERIFY(TextRecognizer::installedLanguages().startsWith(QStringLiteral("eng"))); // offered first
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
        QList<Line> lines;
        const QImage grey = page(QStringList(lineCount, QStringLiteral("Tall letters: Qjyg")), &lines)
                                .convertToFormat(QImage::Format_Grayscale8);
        const QList<int> rows = textBandCuts(grey, bands);
        QTEST(int(rows.size()), "cuts");
        for (const int row : rows)
            for (const Line& line : lines)
                QVERIFY2(row < line.drawn.top() || row > line.drawn.bottom(), "a cut runs through a line");
        QVERIFY(std::is_sorted(rows.begin(), rows.end()));
        const QImage noise = test::imageOf(
            600, 1200, [](int x, int y) { return 0xff000000u | 0x10101u * ((x * 7 + y * 13) % 200); },
            QImage::Format_Grayscale8);
        QVERIFY2(textBandCuts(noise, 2).isEmpty(), "no gap, no cut");
    }

    // Each row's secret is marked with '|' in its text; a row without marks finds nothing.
    void kinds_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<int>("kind");
        const auto row = [](const char* name, const char* marked, SensitiveKind kind = {}) {
            QTest::newRow(name) << QString::fromUtf8(marked) << int(kind);
        };
        using enum SensitiveKind;
        row("email", "mail |ana.lopez+test@example.co.uk| now", email);
        row("email without a domain", "user@localhost or @handle");
        row("url with credentials", "git clone |https://bob:hunter2@git.example.com/x.git|", credentialUrl);
        row("url without credentials", "see https://example.com:8080/path");
        row("github token", "export GH=|ghp_abcdefghijklmnopqrstuvwxyz0123456789|", token);
        row("fine-grained github token", "|github_pat_11ABCDEFG0123456789_abcdefghij|", token);
        row("openai-style key", "key |sk-proj-AbCdEfGhIjKlMnOpQrStUv12|", token);
        row("aws access key", "|AKIAIOSFODNN7EXAMPLE|", token);
        row("slack token", "|xoxb-123456789012-abcdefABCDEF|", token);
        row("json web token",
            "Bearer "
            "|eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U|",
            token);
        row("long hex key", "secret=|9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08|",
            token);
        row("short prefix is a word", "the sk-ills and ghp_ short, AKIA alone");
        row("long word without digits", "Pneumonoultramicroscopicsilicovolcanoconiosisisalongword");
        row("card number with spaces", "card |4111 1111 1111 1111| exp", cardNumber);
        row("card number failing Luhn", "card 4111 1111 1111 1112 exp");
        row("order number, date and time passing Luhn", "-rw-r--r-- 1 ana 48213 2026-12-08 14:03 report.pdf");
        row("iban", "IBAN |DE89 3704 0044 0532 0130 00|.", iban);
        row("iban failing its checksum", "IBAN DE88 3704 0044 0532 0130 00.");
        row("ipv4", "ssh root@ |192.168.10.254| -p 22", ipv4);
        row("ipv4 out of range and versions", "build 300.1.1.1 and version 1.2.3");
        row("ipv6", "listen [|2001:db8:85a3::8a2e:370:7334|]:443", ipv6);
        row("ipv6 loopback", "bound to |::1| only", ipv6);
        row("times are not ipv6", "at 12:30:45 and 09:15");
        row("phone number", "call |+44 20 7946 0958| today", phone);
        row("dates are not phones", "released 2026-12-08, build 42");
        row("time stamps are not phones", "[2026-12-08 09:41:17] started; seen 2026-12-07 18:22)");
    }
    void kinds()
    {
        QFETCH(QString, marked);
        const QString text = QString(marked).remove(u'|');
        const QList<SensitiveMatch> found = findSensitive(text);
        if (!marked.contains(u'|')) {
            QVERIFY2(found.isEmpty(), qPrintable(text.mid(found.value(0).start, found.value(0).length)));
            return;
        }
        QCOMPARE(found.size(), 1);
        QCOMPARE(text.mid(found[0].start, found[0].length), marked.section(u'|', 1, 1));
        QCOMPARE(found[0].start, marked.indexOf(u'|'));
        QTEST(int(found[0].kind), "kind");
    }

    // The reader splits secrets at gaps narrower than a space; the search
    // joins them again, and leaves real spaces alone.
    void splitSecretsAreJoined_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QList<int>>("gaps"); // pixels before each word after the first
        QTest::addColumn<int>("kind");        // of the one region found; -1: none
        QTest::addColumn<int>("covered");     // words the region covers
        const auto row = [](const char* name, QStringList words, QList<int> gaps, SensitiveKind kind,
                            int covered = 1) {
            QTest::newRow(name) << words << gaps << int(kind) << covered;
        };
        using enum SensitiveKind;
        row("beside a dot", {"mail", "ana.", "lopez@example.com"}, {12, 4}, email, 2);
        // As the reader gave "ana. lopezGexample. com": the gaps after the dots are narrower than a space.
        row("a misread address split at its dots", {"user.email", "ana.", "lopezGexample.", "com"},
            {10, 4, 4}, email, 3);
        row("a key after its prefix", {"KEY=sk-", "Live4f", "J8kLm2Qw9Rt", "7Yx3Zc6Vb1"}, {8, 8, 8}, token,
            4);
        row("a password split in two", {"https://admin:", "hunter", "2@db.example.com/app"}, {4, 2},
            credentialUrl, 3);
        row("real spaces stay", {"to", "ana@example.com", "and", "more"}, {12, 12, 12}, email);
        row("words after a key stay apart", {"sk-Live4fJ8kLm2Qw9Rt7Yx3", "for", "the"}, {8, 8}, token);
        row("nothing made of ordinary words", {"GNU/Linux", "12", "kernel"}, {4, 4, 4}, SensitiveKind(-1), 0);
    }
    void splitSecretsAreJoined()
    {
        QFETCH(QStringList, words);
        QFETCH(QList<int>, gaps);
        QFETCH(int, kind);
        RecognizedText text;
        int left = 0;
        for (qsizetype i = 0; i < words.size(); ++i) {
            left += i == 0 ? 0 : gaps[i - 1];
            const int width = int(words[i].size()) * 10; // ten pixels a character
            text.append(words[i], QRect(left, 0, width, 20), false);
            left += width;
        }
        const QList<SensitiveRegion> regions = sensitiveRegions(text, 0);
        QCOMPARE(regions.size(), kind < 0 ? 0 : 1);
        if (kind < 0)
            return;
        QCOMPARE(int(regions[0].kind), kind);
        QCOMPARE(regions[0].boxes.size(), 1);
        const QRect box = regions[0].boxes[0];
        const int inside = int(std::count_if(text.words.begin(), text.words.end(),
                                             [&](const RecognizedWord& w) { return box.contains(w.box); }));
        QTEST(inside, "covered");
        QCOMPARE(text.text, words.join(u' ')); // what Copy Text gives keeps the reader's spaces
    }

    // A terminal pane inside a light page, each in its own colours: every
    // area's background comes out white and its ink black, whichever way
    // round and however faint it was drawn.
    void inkIsDarkOnWhiteEverywhere_data()
    {
        QTest::addColumn<QColor>("pane");
        QTest::addColumn<QColor>("paneInk");
        QTest::newRow("dark pane, light ink") << QColor(30, 31, 36) << QColor(222, 224, 228);
        QTest::newRow("dark pane, faint ink") << QColor(30, 31, 36) << QColor(100, 104, 112);
        QTest::newRow("light pane, faint ink") << QColor(244, 244, 246) << QColor(170, 170, 176);
        QTest::newRow("mid-grey pane, white ink") << QColor(90, 110, 160) << QColor(255, 255, 255);
    }
    void inkIsDarkOnWhiteEverywhere()
    {
        QFETCH(QColor, pane);
        QFETCH(QColor, paneInk);
        QImage shot(800, 400, QImage::Format_RGB32);
        shot.fill(QColor(250, 250, 252));
        const QRect paneArea(400, 0, 400, 400);
        {
            QPainter painter(&shot);
            painter.fillRect(paneArea, pane);
            painter.setPen(Qt::NoPen);
            for (int line = 0; line < 6; ++line) { // strokes as thick as a letter's, to know where ink is
                painter.setBrush(QColor(28, 28, 32));
                painter.drawRect(20 + 60 * (line % 3), 30 + 60 * line, 40, 3);
                painter.setBrush(paneInk);
                painter.drawRect(420 + 60 * (line % 3), 30 + 60 * line, 40, 3);
            }
        }
        const QImage ink = normalizedInk(shot);
        QCOMPARE(ink.format(), QImage::Format_Grayscale8);
        QCOMPARE(ink.size(), shot.size());
        for (int line = 0; line < 6; ++line)
            for (const int left : {20, 420}) {
                const QPoint letter(left + 60 * (line % 3) + 20, 30 + 60 * line + 1);
                QVERIFY2(qGray(ink.pixel(letter)) < 60,
                         qPrintable(QString::number(qGray(ink.pixel(letter)))));
                QCOMPARE(qGray(ink.pixel(letter + QPoint(0, 24))), 255); // the gap below the line
            }
        QCOMPARE(qGray(ink.pixel(700, 390)), 255); // an empty corner of the pane
    }

    // What Copy Text gives for a dim terminal: the underscores and the "l"
    // of "ls" come back, at either ratio.
    void dimTerminalLinesReadWhole_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("line");
        QTest::newRow("1x, variable") << 1.0 << QStringLiteral("ana@devbox:~$ echo $DEPLOY_USER; ls -la");
        QTest::newRow("2x, variable") << 2.0 << QStringLiteral("ana@devbox:~$ echo $DEPLOY_USER; ls -la");
    }
    void dimTerminalLinesReadWhole()
    {
        QFETCH(double, ratio);
        QFETCH(QString, line);
        QImage shot(int(900 * ratio), int(60 * ratio), QImage::Format_RGB32);
        shot.fill(QColor(30, 31, 36));
        {
            QPainter painter(&shot);
            QFont font(QStringLiteral("DejaVu Sans Mono"));
            font.setPixelSize(int(14 * ratio));
            painter.setFont(font);
            painter.setPen(QColor(120, 124, 134));
            painter.drawText(QPoint(int(16 * ratio), int(34 * ratio)), line);
        }
        shot.setDevicePixelRatio(ratio);
        QString error;
        const auto text = TextRecognizer::recognize(shot, QStringLiteral("eng"), &error);
        QVERIFY2(text, qPrintable(error));
        QCOMPARE(text->text, line);
    }

    // An odd count of digits (the card rows have even ones), and too little to check.
    void checksums()
    {
        QVERIFY(passesLuhn(u"79927398713"));
        QVERIFY(!passesLuhn(u"79927398710"));
        QVERIFY(!passesLuhn(u""));
        QVERIFY(!passesIbanChecksum(u"GB82"));
    }
};

QTEST_MAIN(TestTextRecognition)
#include "tst_text_recognition.moc"
