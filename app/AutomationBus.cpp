/*
 * Serves the automation object on D-Bus by translating messages into CAutomation::Call and its
 * results into replies. handleMessage finds the method in the shared table, compares the argument
 * signature, converts the values, runs the call to its end and only then replies. Register puts
 * the object and the service name on the session bus through RegisterBusObject.
 */
#include "app/AutomationBus.h"

#include "app/Automation.h"
#include "app/AutomationMethods.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QStringList>
#include <QVariant>

namespace tarnex::app {

namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// QString::utf16 gives 16-bit units of another type, hence the cast; passing the length keeps
// embedded nulls.
CString FromQ(const QString& text)
{
    return CString(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())));
}

QString ToQ(const CString& text) { return QString::fromUtf16(text.c_str(), text.GetLength()); }

} // namespace

QString CAutomationBus::introspect(const QString& path) const
{
    (void)path;
    // Only the interface element is returned, as Qt itself writes the node element around it.
    return Q(InterfaceElement());
}

// False tells Qt that the message was not handled here; true means that a reply or an error has
// been sent.
bool CAutomationBus::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    if (!message.interface().isEmpty() && message.interface() != Q(kInterfaceName))
        return false;
    const MethodSpec* method = FindMethod(message.member().toStdString());
    if (!method) {
        // A call without an interface may be one of the bus's standard ones, which the
        // connection answers itself.
        static const QStringList standard = {QStringLiteral("Introspect"),   QStringLiteral("Ping"),
                                             QStringLiteral("GetMachineId"), QStringLiteral("Get"),
                                             QStringLiteral("Set"),          QStringLiteral("GetAll")};
        if (message.interface().isEmpty() && standard.contains(message.member()))
            return false;
        connection.send(message.createErrorReply(
            QDBusError::UnknownMethod, QStringLiteral("%1 has no method %2").arg(Q(kInterfaceName), message.member())));
        return true;
    }
    // This check is what makes the loop below sound: CreatePart needs exactly "sssii", so values
    // has an entry for each argument and each has the expected type.
    if (message.signature() != Q(InputSignature(*method))) {
        connection.send(message.createErrorReply(
            QDBusError::InvalidArgs,
            QStringLiteral("%1 takes the arguments (%2)").arg(Q(method->name), Q(InputSignature(*method)))));
        return true;
    }
    std::vector<CAutomation::Value> arguments;
    const QList<QVariant> values = message.arguments();
    for (size_t i = 0; i < method->arguments.size(); ++i) {
        const QVariant& v = values.at(static_cast<qsizetype>(i));
        if (method->arguments[i].type == ValueType::text)
            arguments.emplace_back(FromQ(v.toString()));
        else
            arguments.emplace_back(static_cast<int32_t>(v.toInt()));
    }
    // Runs synchronously, so the client waits for the whole road. If the road pumps events, this
    // method can be entered again before the outer call has replied; the state of each message is
    // therefore kept in locals.
    const CAutomation::Value result = automation_.Call(*method, arguments);
    QVariant reply = std::holds_alternative<CString>(result) ? QVariant(ToQ(std::get<CString>(result)))
                                                             : QVariant(static_cast<int>(std::get<int32_t>(result)));
    connection.send(message.createReply(reply));
    return true;
}

bool RegisterBusObject(QDBusConnection bus, const QString& path, const QString& service, QDBusVirtualObject* object,
                       QString& error)
{
    if (!bus.isConnected()) {
        error = QStringLiteral("no session bus: %1").arg(bus.lastError().message());
        return false;
    }
    // The object goes first, so that a client that sees the service name already finds the object
    // behind it.
    if (!bus.registerVirtualObject(path, object, QDBusConnection::SingleNode)) {
        error = QStringLiteral("the object %1 could not be registered").arg(path);
        return false;
    }
    if (!bus.registerService(service)) {
        bus.unregisterObject(path);
        error = QStringLiteral("the name %1 is taken: another tarnex serves it").arg(service);
        return false;
    }
    return true;
}

bool CAutomationBus::Register(QString& error)
{
    return RegisterBusObject(QDBusConnection::sessionBus(), Q(kObjectPath), Q(kServiceName), this, error);
}

} // namespace tarnex::app
