#include "quilleticon.h"

// The resource lives in a static library, so it is registered by hand before its first use.
static void initQuilletResources() { Q_INIT_RESOURCE(quillet); }

QIcon quilletIcon()
{
    initQuilletResources();
    return QIcon(QStringLiteral(":/quillet/quillet.svg"));
}
