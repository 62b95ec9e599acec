#pragma once

// The shared deleter lives in platform/foundation; this name stays for the window's include.

#include "platform/foundation/HandleRelease.h"
