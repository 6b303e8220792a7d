// The references for the app's own costs, in the same style and renderer as
// the app:
//   minimal_window         the smallest Qt Quick window (start-up, memory);
//   minimal_window list [N]  a plain ListView of N rows (300) of 72 px in
//                          the app's window size (scrolling by wheel).
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    if (QCoreApplication::arguments().value(1) == QLatin1String("list")) {
        const int rows = qMax(1, QCoreApplication::arguments().value(2, QStringLiteral("300")).toInt());
        engine.loadData(QByteArray(R"(
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    width: 400
    height: 700
    visible: true
    title: "Plain list"
    color: "#121212"
    ListView {
        anchors.fill: parent
        model: )") + QByteArray::number(rows) + QByteArray(R"(
        delegate: Rectangle {
            required property int index
            width: ListView.view.width
            height: 72
            color: index % 2 ? "#1e1e1e" : "#121212"
            Text { x: 16; y: 26; color: "white"; text: "Station " + index }
        }
    }
}
)"));
    } else {
        engine.loadData(R"(
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    width: 400
    height: 700
    visible: true
    title: "Minimal"
    color: "#121212"
    Label {
        anchors.centerIn: parent
        text: "Hello"
    }
}
)");
    }
    return QGuiApplication::exec();
}
