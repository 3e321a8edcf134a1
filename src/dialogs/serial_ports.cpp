#include "dialogs/serial_ports.h"

#include "platform/serial_adapter.h"

namespace vantor::gui {

QList<SerialPortEntry> availableSerialPorts() {
    QList<SerialPortEntry> ports;
    for (const SerialAdapter& adapter : ListSerialAdapters()) {
        QStringList about;
        if (!adapter.description.empty()) about << QString::fromStdString(adapter.description);
        // A latency timer the program cannot lower makes every exchange slower: said here, once.
        if (adapter.latencyMs && *adapter.latencyMs > 1 && !adapter.latencyWritable)
            about << QStringLiteral("latency timer %1 ms, cannot be lowered").arg(*adapter.latencyMs);
        const QString path = QString::fromStdString(adapter.path);
        ports.append({path, about.isEmpty() ? path : QStringLiteral("%1  (%2)").arg(path, about.join(", "))});
    }
    return ports;
}

}  // namespace vantor::gui
