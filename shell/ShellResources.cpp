/*
 * Registers the tiler_blocks Qt resource collection so its embedded files can be loaded.
 */
#include "ShellResources.h"

#include <QtGlobal>

void InitShellResources() {
    Q_INIT_RESOURCE(tiler_blocks);
}
