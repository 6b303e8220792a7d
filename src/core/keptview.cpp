#include "keptview.h"
#include "corelog.h"
#include "remotevalue.h"
#include "remotewire.h"

qsizetype KeptView::sizeOf(const QVariantMap &view)
{
    return RemoteWire::message([&](QDataStream &out) { RemoteValue::write(out, view); }).size();
}

void KeptView::keep(const QVariantMap &view)
{
    const qsizetype size = sizeOf(view);
    if (size > Limit) {
        qCWarning(lcLink).noquote() << QStringLiteral("[Link] The window's view of %1 bytes is too large to keep").arg(size);
        m_view.clear();
        return;
    }
    m_view = view;
}
