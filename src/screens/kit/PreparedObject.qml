import QtQuick

// An object made ahead over the idle time between frames, starting a moment after this holder
// exists, for things most visits never show (a question, a menu): making them with their screen
// lengthened the frame that shows it, and making them on first use lengthened the frame of the
// key that asked for them. `get()` hands the object at once, finishing it first if needed.
QtObject {
    id: holder

    required property Component component
    // The object's parent.
    required property QtObject owner
    // How long after this holder is made the object starts being made, in milliseconds.
    property int delay: 1000
    // Null until made.
    property QtObject object: null

    property var incubator: null
    property Timer startTimer: Timer {
        interval: holder.delay
        running: true
        onTriggered: holder.prepare()
    }

    function prepare() {
        if (holder.object || holder.incubator)
            return;
        const incubator = holder.component.incubateObject(holder.owner, {}, Qt.Asynchronous);
        holder.incubator = incubator;
        if (incubator.status === Component.Ready) {
            holder.object = incubator.object;
            return;
        }
        incubator.onStatusChanged = status => {
            if (status === Component.Ready)
                holder.object = incubator.object;
        };
    }

    function get(): QtObject {
        holder.prepare();
        if (!holder.object) {
            holder.incubator.forceCompletion();
            holder.object = holder.incubator.object;
        }
        return holder.object;
    }
}
