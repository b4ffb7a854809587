#include <QtGlobal>

// Registers the resources compiled into this static library; the linker
// would otherwise drop them, since no code refers to them by name.
void initProgramResources() { Q_INIT_RESOURCE(sloperwin); }
