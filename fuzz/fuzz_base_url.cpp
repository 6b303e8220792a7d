// The deployment file beside the executable: read as an ini file, its base
// URL checked. The input is the file's contents.
#include "catalogue/apiconfig.h"
#include "fuzzsupport.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    static QTemporaryDir dir;
    const QByteArray bytes = fuzzBytes(data, size);
    (void)ApiConfig::validBaseUrl(QString::fromUtf8(bytes));
    const QString path = dir.filePath(QStringLiteral("tavuro-radio.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(bytes);
    file.close();
    const ApiConfig config = ApiConfig::fromDeploymentFile(path);
    (void)config.favicon(1);
    return 0;
}
