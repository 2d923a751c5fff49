// Precompiled headers of gravo_ui.
#pragma once
#include "pch_core.h"
#include <QtWidgets>
