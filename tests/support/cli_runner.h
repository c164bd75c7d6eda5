#pragma once
// Runs yearend-cli (the program the test script names in YEAREND_CLI) as a user would:
// arguments, exit code, standard output and standard error.

#include <QString>
#include <QStringList>

namespace ye::test {

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// password: YEAREND_PASSWORD of the run; a null text leaves it unset. YEAREND_INI is never
// passed on, so the run reads only the settings its arguments name. extraEnv: further
// variables as "NAME=VALUE" (HOME of the run, say).
CliResult RunYearendCli(const QStringList& args, const QString& password, int timeoutMs = 300000,
                        const QStringList& extraEnv = {});

}  // namespace ye::test
