#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tarnex::test {

// What an outside program said about a file the test wrote: its exit code (-1 when it could not
// start or did not end within a minute) and its standard output and error together.
struct CProgramRun {
    int Exit = -1;
    QString Output;
};

// Starts the program with an argument list, never through a shell.
inline CProgramRun RunProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    CProgramRun run;
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000))
        return run;
    run.Output = QString::fromUtf8(process.readAll());
    run.Exit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

} // namespace tarnex::test
