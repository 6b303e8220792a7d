// Launch at login on Windows: the value "Tavuro Radio" under the current
// user's Run key, whose data is the executable's full path, unquoted, with
// Windows's own separators (Qt gives the path with forward slashes).
// Written from Microsoft's documented registry API (RegSetKeyValueW,
// RegGetValueW, RegDeleteKeyValueW); tested under Wine by scripts/test-windows.
#include "desktop/launchatlogin.h"

#include <QDir>

#include <windows.h>

#include <stdexcept>
#include <string>

namespace {

const wchar_t RunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t ValueName[] = L"Tavuro Radio";

class RegistryAutostart : public LaunchAtLogin
{
public:
    void enable(const QString &executable) override
    {
        const std::wstring path = QDir::toNativeSeparators(executable).toStdWString();
        const LSTATUS status = RegSetKeyValueW(HKEY_CURRENT_USER, RunKey, ValueName, REG_SZ, path.c_str(),
                                               DWORD((path.size() + 1) * sizeof(wchar_t)));
        if (status != ERROR_SUCCESS)
            throw std::runtime_error("cannot write the Run value (error " + std::to_string(status) + ")");
    }

    void disable(const QString &executable) override
    {
        wchar_t data[32768];
        DWORD size = sizeof data;
        const LSTATUS read = RegGetValueW(HKEY_CURRENT_USER, RunKey, ValueName, RRF_RT_REG_SZ, nullptr, data, &size);
        if (read != ERROR_SUCCESS)
            return; // no value, or not ours to read
        // Compared in one form: a value written by an earlier version may
        // have forward slashes.
        if (QDir::toNativeSeparators(QString::fromWCharArray(data)).compare(
                QDir::toNativeSeparators(executable), Qt::CaseInsensitive) != 0)
            return; // another copy's entry stays
        const LSTATUS removed = RegDeleteKeyValueW(HKEY_CURRENT_USER, RunKey, ValueName);
        if (removed != ERROR_SUCCESS && removed != ERROR_FILE_NOT_FOUND)
            throw std::runtime_error("cannot delete the Run value (error " + std::to_string(removed) + ")");
    }
};

} // namespace

LaunchAtLogin *systemLaunchAtLogin()
{
    static RegistryAutostart autostart;
    return &autostart;
}
