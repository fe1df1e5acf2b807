/*
 * Defines the constructor and destructor out of line, both with default behaviour.
 */
#include "gui/toolkit/KV_DisplayWrapper.h"

KV_DisplayWrapper::KV_DisplayWrapper() = default;

KV_DisplayWrapper::~KV_DisplayWrapper() = default;
