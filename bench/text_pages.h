#pragma once

// Screenshots with known secrets for the text benchmarks: a terminal and a
// web page, 1440 x 900 points at ratio 1 or 2, in several fonts and sizes,
// light and dark. Ordinary lines around the secrets carry what a secret
// finder must leave alone: prompts with user@host, dates and times, version
// numbers, sizes, short hex hashes.

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace lustrelab::bench {

enum class PageLook { terminal, webPage };

struct PageRecipe
{
    PageLook look;
    QString family;
    int pixelSize; // of the body text, in points
    bool dark;
    bool faint = false; // grey ink close to the background, as comments or a dimmed pane show it
};

struct PlantedSecret
{
    QString text;
    QRect ink; // pixels of the image
};

struct TextPage
{
    QImage image;
    QList<PlantedSecret> secrets;
};

// A secret, with the line a terminal and a web page show it in ("%1").
struct SecretSample
{
    QString value;
    QString terminalLine;
    QString webLine;
};

inline const QList<SecretSample>& secretSamples()
{
    static const QList<SecretSample> samples{
        {"ana.lopez@example.com", "ana@devbox:~/project$ git config user.email %1",
         "Questions? Write to %1 and we answer within a day."},
        {"10.42.7.191", "ana@devbox:~/project$ ssh deploy@%1",
         "Your server at %1 is ready; it runs version 2.4.1."},
        {"ghp_16C7e42F292c6912E7710c838347Ae178B4a", "export GITHUB_TOKEN=%1",
         "Paste this token into the app: %1"},
        {"4111 1111 1111 1111", "card on file: %1 (expires 09/29)", "Paid with card %1 on 2026-12-08."},
        {"DE89 3704 0044 0532 0130 00", "iban=%1 amount=129.90", "Transfer to account %1 by Friday."},
        {"+1 415 555 0132", "support line %1, weekdays", "Call us on %1 between 9:00 and 17:30."},
        {"2001:db8:85a3::8a2e:370:7334", "inet6 %1/64 scope global",
         "Your address is %1 on the office network."},
        {"https://admin:hunter2@db.example.com/app", "DATABASE_URL=%1",
         "Open the dashboard at %1 to continue."},
        {"AKIAIOSFODNN7EXAMPLE", "aws_access_key_id = %1", "Your access key: %1"},
        {"ops-team@corp.example.net", "MAILTO=%1", "Replies go to %1 from now on."},
        {"192.168.1.254", "default via %1 dev wlan0 proto dhcp", "The printer answers at %1 in the hall."},
        {"xoxb-2741963-5826107-kQe7Rt2Lm9", "SLACK_BOT_TOKEN=%1", "Bot token for the channel: %1"},
        {"5500 0000 0000 0004", "charge --card %1 --amount 12", "Second card %1 was declined."},
        {"GB82 WEST 1234 5698 7654 32", "payee.iban: %1", "Refunds go to %1 within a week."},
        {"+44 20 7946 0958", "phone: %1", "Our London desk: %1."},
        {"sk-live4fJ8kLm2Qw9Rt7Yx3Zc6Vb1", "OPENAI_API_KEY=%1", "Your secret key is %1, keep it safe."},
        {"192.168.1.255", "brd %1 scope global dynamic wlan0", "Broadcasts go to %1 on this floor."},
        {"ana.lopez@example.com", "Author: Ana Lopez <%1>", "Signed up as %1 yesterday."},
        {"255.255.255.0", "netmask %1 (a /24)", "Use the netmask %1 for the office."},
        {"ghp_9mT2xQ7vL4kR8nW3pZ6yB1cF5hJ0dS2gK4aE", "gh auth login --with-token <<< %1",
         "A new token was made: %1"},
    };
    return samples;
}

// The lines between the secrets: what a secret finder must leave alone.
inline const QStringList& ordinaryLines(PageLook look)
{
    static const QStringList terminal{
        "ana@devbox:~/project$ git log --oneline -3",
        "3f2a9c1 Fix the export of wide images",
        "-rw-r--r-- 1 ana staff  48213 2026-12-08 14:03 report.pdf",
        "Welcome to Debian GNU/Linux 12 (bookworm), kernel 6.1.0-28",
        "Downloaded 14 packages (3.2 MB) in 1.8 s",
        "[2026-12-08 09:41:17] INFO worker 3 started, pid 48211",
        "version 2.4.1 build 7731 (release)",
        "Total: 1024 files, 58 folders, 3.7 GB",
        "ana@devbox:~/project$ echo $DEPLOY_USER; ls -la",
        "Python 3.11.2, pip 23.0.1, node v18.13.0",
    };
    static const QStringList web{
        "Thank you for your order number 48213 of 8 December 2026.",
        "Shipping takes 3 to 5 working days, tracking included.",
        "The page was updated at 14:03 and has 1,024 readers.",
        "Prices include 19% tax; delivery from 4.90 per parcel.",
        "Signed in as ana (last visit 2026-12-07 18:22).",
        "Hello Olivia, your loyalty level is Gold; 1 of 10 coupons left.",
    };
    return look == PageLook::terminal ? terminal : web;
}

// Where the secret shows: the pixels in `area` that differ from the background.
inline QRect inkIn(const QImage& image, const QRect& area, QRgb background)
{
    QRect ink;
    const QRect bounded = area.intersected(image.rect());
    for (int y = bounded.top(); y <= bounded.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = bounded.left(); x <= bounded.right(); ++x) {
            const QRgb p = row[x];
            const int difference =
                std::max({std::abs(qRed(p) - qRed(background)), std::abs(qGreen(p) - qGreen(background)),
                          std::abs(qBlue(p) - qBlue(background))});
            if (difference > 60)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// One page; `firstSecret` picks where in the list of secrets it starts, so
// that the pages of a set between them plant every secret in every look.
inline TextPage renderTextPage(const PageRecipe& recipe, double ratio, int firstSecret)
{
    const QColor background = recipe.dark ? QColor(30, 31, 36) : QColor(250, 250, 252);
    const QColor ink = recipe.faint ? (recipe.dark ? QColor(120, 124, 134) : QColor(150, 150, 158))
                                    : (recipe.dark ? QColor(222, 224, 228) : QColor(28, 28, 32));
    const QColor chrome = recipe.dark ? QColor(48, 50, 58) : QColor(226, 228, 234);
    TextPage page;
    page.image = QImage(int(1440 * ratio), int(900 * ratio), QImage::Format_RGB32);
    page.image.setDevicePixelRatio(ratio);
    page.image.fill(background);
    QList<QRectF> approximate; // points
    {
        QPainter painter(&page.image);
        painter.fillRect(QRectF(0, 0, 1440, 38), chrome);
        QFont title(QStringLiteral("DejaVu Sans"));
        title.setPixelSize(13);
        painter.setFont(title);
        painter.setPen(ink);
        painter.drawText(QRectF(0, 0, 1440, 38), Qt::AlignCenter,
                         recipe.look == PageLook::terminal ? QStringLiteral("ana@devbox: ~/project")
                                                           : QStringLiteral("Orders - Example Shop"));
        double left = 24, top = 64;
        if (recipe.look == PageLook::webPage) {
            painter.fillRect(QRectF(0, 38, 260, 862), chrome);
            for (int i = 0; i < 6; ++i)
                painter.drawText(QPointF(28, 90 + 36 * i), QStringList{"Home", "Orders", "Invoices",
                                                                       "Settings", "Help", "Sign out"}[i]);
            QFont heading(recipe.family);
            heading.setPixelSize(recipe.pixelSize * 2);
            heading.setBold(true);
            painter.setFont(heading);
            painter.drawText(QPointF(300, 100), QStringLiteral("Your recent orders"));
            left = 300;
            top = 150;
        }
        QFont body(recipe.family);
        body.setPixelSize(recipe.pixelSize);
        painter.setFont(body);
        const QFontMetricsF metrics(body);
        const QStringList& ordinary = ordinaryLines(recipe.look);
        const double step = recipe.pixelSize * (recipe.look == PageLook::terminal ? 1.5 : 1.9);
        int nextSecret = firstSecret, nextOrdinary = 0;
        for (int i = 0; top + step * i < 880; ++i) {
            const QPointF origin(left, top + step * i);
            if (i % 2 == 0) {
                painter.drawText(origin, ordinary[nextOrdinary++ % ordinary.size()]);
                continue;
            }
            const SecretSample& sample = secretSamples()[nextSecret++ % secretSamples().size()];
            const QString line = recipe.look == PageLook::terminal ? sample.terminalLine : sample.webLine;
            painter.drawText(origin, line.arg(sample.value));
            const double start = metrics.horizontalAdvance(line.left(line.indexOf(QStringLiteral("%1"))));
            approximate << QRectF(origin.x() + start - 2, origin.y() - metrics.ascent() - 2,
                                  metrics.horizontalAdvance(sample.value) + 4, metrics.height() + 4);
            page.secrets.append({sample.value, {}});
        }
    }
    for (qsizetype i = 0; i < page.secrets.size(); ++i) {
        const QRect pixels(QPoint(int(approximate[i].left() * ratio), int(approximate[i].top() * ratio)),
                           QPoint(int(approximate[i].right() * ratio), int(approximate[i].bottom() * ratio)));
        page.secrets[i].ink = inkIn(page.image, pixels, background.rgb());
    }
    return page;
}

// The pages of the accuracy benchmark: both looks, light and dark, faint
// and full ink, six fonts, sizes from 13 to 16 points.
inline QList<PageRecipe> textPageRecipes()
{
    return {
        {PageLook::terminal, QStringLiteral("DejaVu Sans Mono"), 14, true},
        {PageLook::terminal, QStringLiteral("Liberation Mono"), 13, false},
        {PageLook::terminal, QStringLiteral("DejaVu Sans Mono"), 16, false},
        {PageLook::terminal, QStringLiteral("Liberation Mono"), 15, true, true},
        {PageLook::terminal, QStringLiteral("DejaVu Sans Mono"), 13, true, true},
        {PageLook::webPage, QStringLiteral("DejaVu Sans"), 15, false},
        {PageLook::webPage, QStringLiteral("Liberation Serif"), 16, false},
        {PageLook::webPage, QStringLiteral("Liberation Sans"), 14, true},
        {PageLook::webPage, QStringLiteral("DejaVu Serif"), 15, false, true},
        {PageLook::webPage, QStringLiteral("Liberation Sans"), 13, false},
    };
}

} // namespace lustrelab::bench
