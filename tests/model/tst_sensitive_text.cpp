// The table of secrets found in a screenshot's text: a row that must be found
// and a row that must not, for every kind.
#include "model/sensitive_text.h"

#include <QTest>

using namespace lustrelab;


class TestSensitiveText : public QObject
{
    Q_OBJECT
  private slots:
    void kinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("secret"); // what is found; empty: nothing
        QTest::addColumn<int>("kind");
        const auto row = [](const char* name, const char* text, const char* secret, SensitiveKind kind) {
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(secret) << int(kind);
        };
        const auto none = [](const char* name, const char* text) {
            QTest::newRow(name) << QString::fromUtf8(text) << QString() << -1;
        };
        row("email", "mail ana.lopez+test@example.co.uk now", "ana.lopez+test@example.co.uk", SensitiveKind::email);
        none("email without a domain", "user@localhost or @handle");
        row("url with credentials", "git clone https://bob:hunter2@git.example.com/x.git",
            "https://bob:hunter2@git.example.com/x.git", SensitiveKind::credentialUrl);
        none("url without credentials", "see https://example.com:8080/path");
        row("github token", "export GH=ghp_abcdefghijklmnopqrstuvwxyz0123456789", "ghp_abcdefghijklmnopqrstuvwxyz0123456789",
            SensitiveKind::token);
        row("fine-grained github token", "github_pat_11ABCDEFG0123456789_abcdefghij", "github_pat_11ABCDEFG0123456789_abcdefghij",
            SensitiveKind::token);
        row("openai-style key", "key sk-proj-AbCdEfGhIjKlMnOpQrStUv12", "sk-proj-AbCdEfGhIjKlMnOpQrStUv12", SensitiveKind::token);
        row("aws access key", "AKIAIOSFODNN7EXAMPLE", "AKIAIOSFODNN7EXAMPLE", SensitiveKind::token);
        row("slack token", "xoxb-123456789012-abcdefABCDEF", "xoxb-123456789012-abcdefABCDEF", SensitiveKind::token);
        row("json web token", "Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U",
            "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U", SensitiveKind::token);
        row("long hex key", "secret=9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08",
            "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08", SensitiveKind::token);
        none("short prefix is a word", "the sk-ills and ghp_ short, AKIA alone");
        none("long word without digits", "Pneumonoultramicroscopicsilicovolcanoconiosisisalongword");
        row("card number with spaces", "card 4111 1111 1111 1111 exp", "4111 1111 1111 1111", SensitiveKind::cardNumber);
        none("card number failing Luhn", "card 4111 1111 1111 1112 exp");
        row("iban", "IBAN DE89 3704 0044 0532 0130 00.", "DE89 3704 0044 0532 0130 00", SensitiveKind::iban);
        none("iban failing its checksum", "IBAN DE88 3704 0044 0532 0130 00.");
        row("ipv4", "ssh root@ 192.168.10.254 -p 22", "192.168.10.254", SensitiveKind::ipv4);
        none("ipv4 out of range and versions", "build 300.1.1.1 and version 1.2.3");
        row("ipv6", "listen [2001:db8:85a3::8a2e:370:7334]:443", "2001:db8:85a3::8a2e:370:7334", SensitiveKind::ipv6);
        row("ipv6 loopback", "bound to ::1 only", "::1", SensitiveKind::ipv6);
        none("times are not ipv6", "at 12:30:45 and 09:15");
        row("phone number", "call +44 20 7946 0958 today", "+44 20 7946 0958", SensitiveKind::phone);
        none("dates are not phones", "released 2026-12-08, build 42");
    }
    void kinds()
    {
        QFETCH(QString, text);
        QFETCH(QString, secret);
        QFETCH(int, kind);
        const QList<SensitiveMatch> found = findSensitive(text);
        if (secret.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(text.mid(found.value(0).start, found.value(0).length)));
            return;
        }
        QCOMPARE(found.size(), 1);
        QCOMPARE(text.mid(found[0].start, found[0].length), secret);
        QCOMPARE(int(found[0].kind), kind);
    }

    // Each secret is found once, in text order, whichever pattern came first.
    void severalInOneText()
    {
        const QString text = QStringLiteral("a@b.io 10.0.0.1\nhttps://u:p@h.io 4111111111111111");
        const QList<SensitiveMatch> found = findSensitive(text);
        QCOMPARE(found.size(), 4);
        QCOMPARE(found[0].kind, SensitiveKind::email);
        QCOMPARE(found[1].kind, SensitiveKind::ipv4);
        QCOMPARE(found[2].kind, SensitiveKind::credentialUrl);
        QCOMPARE(found[3].kind, SensitiveKind::cardNumber);
    }

    void checksums()
    {
        QVERIFY(passesLuhn(u"79927398713"));
        QVERIFY(!passesLuhn(u"79927398710"));
        QVERIFY(!passesLuhn(u""));
        QVERIFY(passesIbanChecksum(u"GB82 WEST 1234 5698 7654 32"));
        QVERIFY(!passesIbanChecksum(u"GB82 WEST 1234 5698 7654 33"));
        QVERIFY(!passesIbanChecksum(u"GB82"));
    }
};

QTEST_GUILESS_MAIN(TestSensitiveText)
#include "tst_sensitive_text.moc"
