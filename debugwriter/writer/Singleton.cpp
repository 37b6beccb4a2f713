/*
 * Emits the members of both singletons, once for the process.
 */
#include "debugwriter/writer/DebugRenderer.h"
#include "debugwriter/writer/MessageWriter.h"
#include "debugwriter/writer/SingletonMembers.h"

template class Singleton<CDebugRenderer>;
template class Singleton<CMessageWriter>;
