// Launch at login through the current user's Run key, read back with the
// registry functions the system's own start-up list uses.
#include "desktop/launchatlogin.h"

#include <QTest>

#include <windows.h>

#include <optional>

namespace {

// Relative to HKEY_CURRENT_USER, so these tests change the real start-up entry of whoever runs
// them.
const wchar_t RunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t ValueName[] = L"Tavuro Radio";

// The Run value's data, or nothing when there is none; its type must be REG_SZ.
std::optional<QString> runValue()
{
    DWORD type = 0;
    // Room for 32768 characters. The registry call measures in bytes, so it is given 65536.
    wchar_t data[32768];
    DWORD size = sizeof data;
    // Accepting any type lets a value of the wrong type be told apart from a missing one. Every
    // failure of the call counts as missing.
    if (RegGetValueW(HKEY_CURRENT_USER, RunKey, ValueName, RRF_RT_ANY, &type, data, &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (type != REG_SZ)
        return QStringLiteral("<not REG_SZ>");
    return QString::fromWCharArray(data);
}

void writeRunValue(const QString &data)
{
    const std::wstring text = data.toStdWString();
    // The size is in bytes and includes the terminating null: a path of 31 characters is written
    // as 64 bytes.
    QCOMPARE(RegSetKeyValueW(HKEY_CURRENT_USER, RunKey, ValueName, REG_SZ, text.c_str(),
                             DWORD((text.size() + 1) * sizeof(wchar_t))),
             LSTATUS(ERROR_SUCCESS));
}

} // namespace

class RunKeyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The result is ignored because the value is usually absent already. Running before and after
    // each row keeps one row's value from reaching the next.
    void init() { RegDeleteKeyValueW(HKEY_CURRENT_USER, RunKey, ValueName); }
    void cleanup() { init(); }

    void enableWritesThePathUnquoted_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("written");
        const QString spaces = R"(C:\Users\Ana Marić\AppData\Local\Programs\Tavuro Radio\tavuro-radio.exe)";
        const QString wide = QStringLiteral("C:\\Users\\\u6771\u4eac\\tavuro-radio.exe");
        QTest::newRow("plain") << R"(C:\Apps\Tavuro\tavuro-radio.exe)" << R"(C:\Apps\Tavuro\tavuro-radio.exe)";
        QTest::newRow("spaces") << spaces << spaces;
        QTest::newRow("beyond the code page") << wide << wide;
        // As Qt gives the running executable's path.
        QTest::newRow("forward slashes") << "C:/Users/Ana Marić/AppData/Local/Programs/Tavuro Radio/tavuro-radio.exe"
                                         << spaces;
    }

    void enableWritesThePathUnquoted()
    {
        QFETCH(QString, executable);
        QFETCH(QString, written);
        systemLaunchAtLogin()->enable(executable);
        // The expected text has no quotes even where the path has spaces, so an added pair would
        // fail the comparison.
        QCOMPARE(runValue(), std::optional(written));
        // Switching it on again leaves one value, the same.
        systemLaunchAtLogin()->enable(executable);
        QCOMPARE(runValue(), std::optional(written));
        // Switching it off takes it away, whichever separators the path has.
        systemLaunchAtLogin()->disable(executable);
        QCOMPARE(runValue(), std::optional<QString>());
    }

    void disableRemovesOnlyOurOwn_data()
    {
        QTest::addColumn<std::optional<QString>>("before");
        QTest::addColumn<std::optional<QString>>("after");
        const QString ours = R"(C:\Apps\Tavuro\tavuro-radio.exe)";
        QTest::newRow("ours") << std::optional(ours) << std::optional<QString>();
        // Same file name in another folder: only the full path may decide whose value it is.
        QTest::newRow("another copy's") << std::optional<QString>(R"(D:\Other\tavuro-radio.exe)")
                                        << std::optional<QString>(R"(D:\Other\tavuro-radio.exe)");
        QTest::newRow("none") << std::optional<QString>() << std::optional<QString>();
    }

    void disableRemovesOnlyOurOwn()
    {
        QFETCH(std::optional<QString>, before);
        QFETCH(std::optional<QString>, after);
        // The "none" row writes nothing, so disable() also runs with no value to remove.
        if (before)
            writeRunValue(*before);
        // The path is the same in each row and equals the one in "ours"; only the stored value
        // differs.
        systemLaunchAtLogin()->disable(R"(C:\Apps\Tavuro\tavuro-radio.exe)");
        QCOMPARE(runValue(), after);
    }
};

QTEST_GUILESS_MAIN(RunKeyTest)
#include "tst_runkey.moc"
