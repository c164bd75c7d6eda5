/*
 * Starts the program named by YEAREND_CLI under a copy of the system environment, waits up to
 * timeoutMs, and returns its exit code with standard output and error decoded from the local
 * encoding; on a timeout the result is exit code -1 with "timed out" as the error text.
 */
#include "tests/support/cli_runner.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace ye::test {

CliResult RunYearendCli(const QStringList& args, const QString& password, int timeoutMs,
                        const QStringList& extraEnv) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("YEAREND_INI");
    env.remove("YEAREND_PASSWORD");
    if (!password.isNull()) env.insert("YEAREND_PASSWORD", password);
    // Splits at the first '=' only, so "A=b=c" sets A to "b=c".
    for (const QString& variable : extraEnv)
        env.insert(variable.section('=', 0, 0), variable.section('=', 1));
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("YEAREND_CLI"), args);
    if (!p.waitForFinished(timeoutMs)) return {-1, {}, "timed out"};
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

}  // namespace ye::test
