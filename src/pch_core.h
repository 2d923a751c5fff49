// Precompiled headers of gravo_core: the Qt Core and standard headers that most files use.
#pragma once
#include <QString>
#include <QStringList>
#include <QByteArray>
#include <QVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>
