/*
 * Starts a python3 script (YE_SMTP_SINK) as a child process, hands it a temporary output
 * directory, and learns its listening port from a "PORT n" line on its standard output. SmtpSink
 * then reads back what the script wrote there. Messages() walks 1.json, 2.json and so on, each
 * with its attachments loaded from the paths the JSON names, and AuthLog() returns auth.log whole.
 * The destructor closes the script's standard input and waits, killing it after ten seconds.
 * ThrowawayCertificate runs openssl once to put a key and a self-signed certificate into its own
 * temporary directory.
 */
#pragma once
// A real SMTP server for the mail tests (aiosmtpd, started here on a free port of 127.0.0.1)
// and the messages it accepted, decoded.

#include "tests/support/test_store.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

namespace ye::test {

struct SinkAttachment {
    QString Name, Type, Encoding;
    QByteArray Data;
};

struct SinkMessage {
    QString MailFrom;
    QStringList Recipients;
    bool Authenticated = false;
    bool Tls = false;  // the message came after STARTTLS
    QString AuthLogin, From, To, Subject, Date, MessageId, Text;
    std::vector<SinkAttachment> Attachments;
};

class SmtpSink {
public:
    // extra: "--reject ADDRESS", "--auth USER:PASSWORD", "--tls CERT KEY".
    explicit SmtpSink(const QStringList& extra = {}) {
        process_.setProgram(QStringLiteral("/usr/bin/python3"));
        process_.setArguments(QStringList{QStringLiteral(YE_SMTP_SINK), "--outdir", dir_.Path()} +
                              extra);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start();
        // If the script has not started within ten seconds, port_ stays 0 and Running() reports
        // false.
        if (!process_.waitForStarted(10000)) return;
        // Up to 200 waits of 100 ms each, about 20 seconds, for a line that starts with "PORT ";
        // "PORT 40123" sets port_ to 40123, and any other line is read and dropped.
        for (int i = 0; i < 200 && port_ == 0; ++i) {
            process_.waitForReadyRead(100);
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            if (line.startsWith("PORT ")) port_ = line.mid(5).toInt();
        }
    }
    ~SmtpSink() {
        // Closing standard input comes first; the process is killed only if it has not finished
        // ten seconds later.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    // port_ is set only from the PORT line, so a positive value means the script started and
    // announced its port.
    bool Running() const { return port_ > 0; }
    int Port() const { return port_; }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

    // The logins tried so far, one line each ("PLAIN tls=True"); "" when none.
    QString AuthLog() const {
        QFile f(dir_.File(QStringLiteral("auth.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The messages accepted so far, in the order accepted.
    std::vector<SinkMessage> Messages() const {
        std::vector<SinkMessage> out;
        // Numbering starts at 1 and the first file that cannot be opened ends the list, so a gap
        // hides every later message.
        for (int n = 1;; ++n) {
            QFile f(dir_.File(QStringLiteral("%1.json").arg(n)));
            if (!f.open(QIODevice::ReadOnly)) break;
            const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
            SinkMessage m;
            m.MailFrom = o["mail_from"].toString();
            for (const auto& r : o["rcpt_tos"].toArray()) m.Recipients << r.toString();
            m.Authenticated = o["authenticated"].toBool();
            m.Tls = o["tls"].toBool();
            m.AuthLogin = o["auth_login"].toString();
            m.From = o["from"].toString();
            m.To = o["to"].toString();
            m.Subject = o["subject"].toString();
            m.Date = o["date"].toString();
            m.MessageId = o["message_id"].toString();
            m.Text = o["text"].toString();
            for (const auto& a : o["attachments"].toArray()) {
                const QJsonObject ao = a.toObject();
                // The attachment bytes come from the file named by the JSON "path"; if that file
                // cannot be opened, readAll gives empty Data.
                QFile data(ao["path"].toString());
                data.open(QIODevice::ReadOnly);
                m.Attachments.push_back({ao["name"].toString(), ao["type"].toString(),
                                         ao["encoding"].toString(), data.readAll()});
            }
            out.push_back(m);
        }
        return out;
    }

private:
    // Declared before process_, so the directory exists when the constructor passes its path to
    // the script and is destroyed only after process_.
    TempDir dir_;
    QProcess process_;
    int port_ = 0;
};

// A self-signed certificate for 127.0.0.1, made with openssl for one test: the sink's STARTTLS
// certificate and the client's CA file.
class ThrowawayCertificate {
public:
    ThrowawayCertificate() {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                       "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", Key(),
                       "-out", Cert()});
        // made_ needs openssl to finish within a minute with exit code 0 and the certificate file
        // to exist; if openssl cannot be started, made_ stays false.
        made_ = openssl.waitForFinished(60000) && openssl.exitCode() == 0 && QFile::exists(Cert());
    }
    bool Made() const { return made_; }
    QString Cert() const { return dir_.File(QStringLiteral("cert.pem")); }
    QString Key() const { return dir_.File(QStringLiteral("key.pem")); }

private:
    TempDir dir_;
    bool made_ = false;
};

}  // namespace ye::test
