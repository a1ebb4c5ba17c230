// `compose --redact` run as a script runs it, on a dim terminal screenshot
// drawn here with the secrets a reader gets wrong (a token whose "_" it
// drops, an address whose "1" it reads as "l", broadcast and netmask
// addresses with 255 in them): each is covered in the written file, the
// prompts stay readable, and the window's reader finds the very same boxes.
#include "cli_fixtures.h"
#include "io/text_redaction.h"
#include "state/text_reader.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace lustrelab;
using namespace lustrelab::clitest;

namespace {

struct Planted
{
    QString value;
    QRect ink; // pixels
};

const QStringList terminalLines{
    "ana@devbox:~$ export GITHUB_TOKEN=%1",
    "ana@devbox:~$ git config user.email %1",
    "ana@devbox:~$ ssh deploy@%1",
    "ana@devbox:~$ ip addr | grep brd   # brd %1",
    "netmask %1 (a /24)",
};
const QStringList secrets{"ghp_16C7e42F292c6912E7710c838347Ae178B4a", "ana.lopez@example.com", "10.42.7.191",
                          "192.168.1.255", "255.255.255.0"};

QImage terminal(double ratio, QList<Planted>* planted)
{
    QImage image(int(760 * ratio), int(180 * ratio), QImage::Format_RGB32);
    image.fill(QColor(30, 31, 36));
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(int(14 * ratio));
    painter.setFont(font);
    painter.setPen(QColor(190, 194, 200));
    const QFontMetrics metrics(font);
    for (qsizetype i = 0; i < terminalLines.size(); ++i) {
        const QString line = terminalLines[i].arg(secrets[i]);
        const QPoint origin(int(16 * ratio), int((30 + 30 * i) * ratio));
        painter.drawText(origin, line);
        const int start = metrics.horizontalAdvance(line.left(line.indexOf(secrets[i])));
        planted->append({secrets[i], QRect(origin.x() + start, origin.y() - metrics.ascent() + 2,
                                           metrics.horizontalAdvance(secrets[i]), metrics.ascent())});
    }
    painter.end();
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace

class TestRedactCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QTemporaryDir m_work;

  private slots:
    void coversWhatTheWindowFinds_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }
    void coversWhatTheWindowFinds()
    {
        QFETCH(double, ratio);
        QList<Planted> planted;
        const QImage shot = terminal(ratio, &planted);
        const QString in = m_work.filePath(QStringLiteral("term.png"));
        QVERIFY(shot.save(in));

        const Run run =
            runLustrelab({"compose", "@term.png", "-o", "@covered.png", "--redact", "--scale", "1", "--set",
                          "padding=0", "--set", "cornerRadius=0", "--set", "shadowEnabled=false"},
                         m_work.path(), m_home.path());
        QCOMPARE(run.errLines, QStringList());
        QCOMPARE(run.status, 0);
        const QImage out =
            QImage(m_work.filePath(QStringLiteral("covered.png"))).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(out.size(), shot.size());

        // Every planted secret is black from end to end.
        for (const Planted& secret : planted)
            for (const double along : {0.02, 0.5, 0.98}) {
                const QPoint p(secret.ink.left() + int(along * secret.ink.width()), secret.ink.center().y());
                QVERIFY2(out.pixel(p) == qRgb(0, 0, 0), qPrintable(secret.value));
            }
        // The prompts are not.
        const int prompt = int(40 * ratio);
        for (const Planted& secret : planted.mid(0, 3))
            QVERIFY(out.pixel(prompt, secret.ink.center().y()) != qRgb(0, 0, 0));

        // The window's reader (Redact Sensitive), given the file as the
        // window opens it, finds the same boxes the command covered.
        TextReader reader;
        QSignalSpy done(&reader, &TextReader::done);
        QVERIFY(reader.start(QImage(in), QStringLiteral("eng"), true));
        QVERIFY(done.wait(60000));
        const auto reading = done.first().first().value<SensitiveReading>();
        QCOMPARE(reading.regions.size(), planted.size());
        QImage expected = shot.convertToFormat(QImage::Format_RGB32);
        expected.setDevicePixelRatio(1);
        {
            QPainter painter(&expected);
            for (const SensitiveRegion& region : reading.regions)
                for (const QRect& box : region.boxes)
                    painter.fillRect(box, Qt::black);
        }
        int differing = 0;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                differing += out.pixel(x, y) != expected.pixel(x, y);
        QCOMPARE(differing, 0);
    }
};

QTEST_MAIN(TestRedactCommand)
#include "tst_redact_command.moc"
