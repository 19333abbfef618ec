#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What org.gnome.Mutter.DisplayConfig tells of the monitors and takes back:
// the physical monitors with their modes, and the logical monitors (a place
// on the desktop, a scale, a turn) that show them.

struct TMutterMode {
    QString id;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double refresh = 0;
    double preferredScale = 1;
    QList<double> scales;
    bool current = false;
};

struct TMutterMonitor {
    QString connector;
    std::vector<TMutterMode> modes;
    const TMutterMode* Current() const;
    const TMutterMode* Mode(const QString& id) const;
};

// One monitor of a logical monitor as ApplyMonitorsConfig takes it.
struct TMutterShown {
    QString connector;
    QString modeId;
};

struct TMutterLogical {
    std::int32_t x = 0;
    std::int32_t y = 0;
    double scale = 1;
    std::uint32_t transform = 0;
    bool primary = false;
    QList<TMutterShown> monitors;
};

struct TMutterState {
    std::uint32_t serial = 0;
    std::vector<TMutterMonitor> monitors;
    std::vector<TMutterLogical> logical;
    // Layout mode 1: a logical monitor's size is its mode's divided by its
    // scale; 2: the mode's own.
    std::uint32_t layoutMode = 1;
    const TMutterMonitor* Monitor(const QString& connector) const;
};

// The logical monitors as one word of text, and back; nullopt for text that
// is not one, or for names that cannot be written in one.
std::optional<std::string> MutterLayoutText(const std::vector<TMutterLogical>& logical);
std::optional<std::vector<TMutterLogical>> ParseMutterLayout(const std::string& text);

// GetCurrentState; nullopt when Mutter does not answer.
std::optional<TMutterState> ReadMutterState();
// ApplyMonitorsConfig with the temporary method (not stored, not asked to be
// confirmed, gone at the end of the session): true when Mutter took it.
bool ApplyMutterConfig(std::uint32_t serial, const std::vector<TMutterLogical>& logical);

Q_DECLARE_METATYPE(TMutterShown)
Q_DECLARE_METATYPE(TMutterLogical)
