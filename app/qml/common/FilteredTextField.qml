import QtQuick
import QtQuick.Controls

// A text field whose edits a filter judges. A refused key leaves text, cursor and
// selection exactly as they were; a refused paste is undone the same way. Instances
// give the filter by overriding accepts().
TextField {
    id: field

    function accepts(proposed: string): bool { return true }

    // The state the filter last accepted, with where the cursor and selection were.
    property string acceptedText
    property int acceptedStart
    property int acceptedEnd
    property int acceptedCursor

    // Sets the text the filter starts from.
    function reset(initial: string) {
        text = initial
        remember()
    }
    function remember() {
        acceptedText = text
        acceptedStart = selectionStart
        acceptedEnd = selectionEnd
        acceptedCursor = cursorPosition
    }
    function restore() {
        text = acceptedText
        if (acceptedStart !== acceptedEnd)
            select(acceptedStart, acceptedEnd)
        else
            cursorPosition = Math.min(acceptedCursor, text.length)
    }

    onCursorPositionChanged: if (text === acceptedText) remember()
    onSelectedTextChanged: if (text === acceptedText) remember()

    // Typed characters are judged before they land.
    Keys.onPressed: (event) => {
        if (event.text.length === 0 || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)))
            return
        const code = event.text.charCodeAt(0)
        if (code < 0x20 || code === 0x7f)
            return
        const proposed = text.slice(0, selectionStart) + event.text + text.slice(selectionEnd)
        if (!accepts(proposed))
            event.accepted = true
    }
    // Whatever else changed the text (paste, deletion, an input method) is judged after.
    onTextEdited: {
        if (accepts(text))
            remember()
        else
            restore()
    }
}
