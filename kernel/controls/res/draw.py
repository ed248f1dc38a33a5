#!/usr/bin/env python3
"""Draws the program's own pictures as SVG: the button image strip, the
message-dialog animations and the map cursors. Run it from this folder; the
results are committed and compiled in through controls.qrc."""
import math

def svg(w, h, body, extra=''):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"%s>\n%s\n</svg>\n'
            % (w, h, w, h, extra, body))

# --- button images: a strip of 16-pixel frames ------------------------------
STRIP = 640
icons = {
    # OK: a green tick
    1: '<path d="M2.5 8.5 L6.5 12.5 L13.5 3.5" fill="none" stroke="#1e8c1e" stroke-width="2.6" '
       'stroke-linecap="round" stroke-linejoin="round"/>',
    # Cancel: a red cross
    2: '<path d="M3.5 3.5 L12.5 12.5 M12.5 3.5 L3.5 12.5" fill="none" stroke="#c82020" stroke-width="2.6" '
       'stroke-linecap="round"/>',
    # Confirm of messages: a blue tick in a circle
    3: '<circle cx="8" cy="8" r="7" fill="#2a6fc9"/><path d="M4.5 8.5 L7 11 L11.5 5" fill="none" '
       'stroke="#fff" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>',
    # Information line of a progress report: a blue "i" in a circle
    40: '<circle cx="8" cy="8" r="7" fill="#2a6fc9"/><circle cx="8" cy="4.5" r="1.3" fill="#fff"/>'
        '<rect x="6.9" y="6.8" width="2.2" height="6" rx="0.8" fill="#fff"/>',
    # Print: a printer with a sheet coming out
    42: '<rect x="4.5" y="1.5" width="7" height="5" fill="#fff" stroke="#555"/>'
        '<rect x="1.5" y="6.5" width="13" height="6" rx="1" fill="#9aa4ad" stroke="#444"/>'
        '<rect x="4.5" y="10.5" width="7" height="4" fill="#fff" stroke="#555"/>'
        '<circle cx="12.5" cy="8.5" r="0.8" fill="#2c9c2c"/>',
    # Report: a page of text lines
    63: '<path d="M3.5 1.5 L10 1.5 L12.5 4 L12.5 14.5 L3.5 14.5 Z" fill="#fff" stroke="#555"/>'
        '<path d="M5 5.5 L11 5.5 M5 7.5 L11 7.5 M5 9.5 L11 9.5 M5 11.5 L9 11.5" stroke="#2a6fc9"/>',
    # Save as a file: a floppy disk with a small pen
    154: '<path d="M1.5 1.5 L12 1.5 L14.5 4 L14.5 14.5 L1.5 14.5 Z" fill="#3c6fb0" stroke="#1d3f6e"/>'
         '<rect x="4" y="2" width="7" height="4.5" fill="#e8e8e8"/><rect x="8.5" y="2.5" width="1.5" height="3" fill="#1d3f6e"/>'
         '<rect x="3.5" y="9" width="9" height="5" fill="#fff"/>'
         '<path d="M5 11 L11 11 M5 12.8 L9 12.8" stroke="#888" stroke-width="0.8"/>',
    # Interrupt, and the error line of a progress report: a red stop octagon
    157: '<path d="M5.2 1.5 L10.8 1.5 L14.5 5.2 L14.5 10.8 L10.8 14.5 L5.2 14.5 L1.5 10.8 L1.5 5.2 Z" '
         'fill="#d42b2b" stroke="#8a1010"/><rect x="4.5" y="7" width="7" height="2" fill="#fff"/>',
    # Warning line of a progress report: a yellow triangle with "!"
    491: '<path d="M8 1.5 L15 14.5 L1 14.5 Z" fill="#f2c318" stroke="#9a7400" stroke-linejoin="round"/>'
         '<rect x="7.1" y="5.5" width="1.8" height="5" rx="0.7" fill="#222"/><circle cx="8" cy="12.4" r="1" fill="#222"/>',
    # All records shown: a list of plain rows
    23: '<rect x="1.5" y="1.5" width="13" height="13" fill="#fff" stroke="#555"/>'
        '<path d="M3.5 4.5 L12.5 4.5 M3.5 7 L12.5 7 M3.5 9.5 L12.5 9.5 M3.5 12 L12.5 12" stroke="#7a8a99" stroke-width="1.2"/>',
    # A private template: a sheet with one person
    126: '<path d="M2.5 1.5 L9 1.5 L11.5 4 L11.5 14.5 L2.5 14.5 Z" fill="#fff" stroke="#555"/>'
         '<circle cx="11" cy="9" r="2.2" fill="#2c8c4c" stroke="#175a2e" stroke-width="0.6"/>'
         '<path d="M7.5 15.5 C7.5 12 14.5 12 14.5 15.5 Z" fill="#2c8c4c" stroke="#175a2e" stroke-width="0.6"/>',
    # A common template: a sheet with two people
    127: '<path d="M1.5 1.5 L8 1.5 L10.5 4 L10.5 14.5 L1.5 14.5 Z" fill="#fff" stroke="#555"/>'
         '<circle cx="8.5" cy="8.5" r="1.9" fill="#2a6fc9" stroke="#1d3f6e" stroke-width="0.6"/>'
         '<path d="M5.5 15.5 C5.5 12 11.5 12 11.5 15.5 Z" fill="#2a6fc9" stroke="#1d3f6e" stroke-width="0.6"/>'
         '<circle cx="12.5" cy="7.5" r="1.9" fill="#e08a1e" stroke="#8a5410" stroke-width="0.6"/>'
         '<path d="M9.8 14.5 C9.8 11 15.5 11 15.5 14.5 Z" fill="#e08a1e" stroke="#8a5410" stroke-width="0.6"/>',
    # Only the selected records shown: rows, the kept ones ticked
    330: '<rect x="1.5" y="1.5" width="13" height="13" fill="#fff" stroke="#555"/>'
         '<rect x="3" y="3" width="10" height="3.5" fill="#b9dcff"/><rect x="3" y="9.5" width="10" height="3.5" fill="#b9dcff"/>'
         '<path d="M4 4.8 L5.2 6 L7.4 3.6 M4 11.3 L5.2 12.5 L7.4 10.1" fill="none" stroke="#1d3f6e" stroke-width="1.1" '
         'stroke-linecap="round" stroke-linejoin="round"/>'
         '<path d="M8.5 4.8 L12 4.8 M8.5 11.3 L12 11.3" stroke="#1d3f6e" stroke-width="1"/>',
    # Properties: a settings sheet with two sliders
    72: '<rect x="1.5" y="1.5" width="13" height="13" rx="1" fill="#fff" stroke="#555"/>'
        '<path d="M4 5.5 L12 5.5 M4 10.5 L12 10.5" stroke="#777" stroke-width="1.2"/>'
        '<rect x="6" y="3.5" width="2.5" height="4" fill="#2a6fc9" stroke="#1d3f6e" stroke-width="0.6"/>'
        '<rect x="9" y="8.5" width="2.5" height="4" fill="#2a6fc9" stroke="#1d3f6e" stroke-width="0.6"/>',
    # Locked tool bars: a padlock
    279: '<path d="M5 7.5 L5 5 C5 1.8 11 1.8 11 5 L11 7.5" fill="none" stroke="#555" stroke-width="1.6"/>'
         '<rect x="3" y="7.5" width="10" height="7" rx="1" fill="#e0b020" stroke="#7a5a00"/>'
         '<rect x="7.3" y="9.5" width="1.4" height="3" fill="#7a5a00"/>',
    # A checked menu item: a black tick
    521: '<path d="M3.5 8.5 L6.5 11.5 L12.5 4.5" fill="none" stroke="#000" stroke-width="2" '
         'stroke-linecap="round" stroke-linejoin="round"/>',
    # Drawn in all windows: an open eye
    17: '<path d="M1 8 C4 3 12 3 15 8 C12 13 4 13 1 8 Z" fill="#fff" stroke="#333"/>'
        '<circle cx="8" cy="8" r="2.6" fill="#2a6fc9"/>',
    # Drawn in no window: a faint eye without its pupil
    21: '<path d="M1 8 C4 3 12 3 15 8 C12 13 4 13 1 8 Z" fill="none" stroke="#b4b4b4"/>'
        '<circle cx="8" cy="8" r="2.6" fill="none" stroke="#b4b4b4"/>',
    # Drawn in some windows: an eye with half a pupil
    197: '<path d="M1 8 C4 3 12 3 15 8 C12 13 4 13 1 8 Z" fill="#fff" stroke="#333"/>'
         '<circle cx="8" cy="8" r="2.6" fill="none" stroke="#2a6fc9"/>'
         '<path d="M8 5.4 A2.6 2.6 0 0 0 8 10.6 Z" fill="#2a6fc9"/>',
    # Identified in all windows: a magnifying glass
    9: '<circle cx="6.5" cy="6.5" r="4.5" fill="#d8ecff" stroke="#333" stroke-width="1.5"/>'
       '<path d="M10 10 L14.5 14.5" stroke="#8a5a00" stroke-width="2.5" stroke-linecap="round"/>',
    # Identified in no window: a faint magnifying glass
    13: '<circle cx="6.5" cy="6.5" r="4.5" fill="none" stroke="#b4b4b4" stroke-width="1.5"/>'
        '<path d="M10 10 L14.5 14.5" stroke="#b4b4b4" stroke-width="2.5" stroke-linecap="round"/>',
    # Identified in some windows: a magnifying glass half filled
    198: '<circle cx="6.5" cy="6.5" r="4.5" fill="#fff" stroke="#333" stroke-width="1.5"/>'
         '<path d="M6.5 2 A4.5 4.5 0 0 0 6.5 11 Z" fill="#7fb6ee"/>'
         '<path d="M10 10 L14.5 14.5" stroke="#8a5a00" stroke-width="2.5" stroke-linecap="round"/>',
    # The active item: a green pointer
    70: '<path d="M4 2.5 L13 8 L4 13.5 Z" fill="#1e8c1e" stroke="#0d4d0d" stroke-linejoin="round"/>',
    # An item marked for saving: a ticked box
    81: '<rect x="2.5" y="2.5" width="11" height="11" fill="#fff" stroke="#333"/>'
        '<path d="M4.5 8 L7 10.5 L11.5 5" fill="none" stroke="#1e8c1e" stroke-width="2" stroke-linecap="round" '
        'stroke-linejoin="round"/>',
    # An item stored and not marked: a box with a blue dot
    82: '<rect x="2.5" y="2.5" width="11" height="11" fill="#fff" stroke="#333"/>'
        '<circle cx="8" cy="8" r="2.5" fill="#2a6fc9"/>',
    # An item neither stored nor marked: an empty box
    83: '<rect x="2.5" y="2.5" width="11" height="11" fill="#fff" stroke="#999"/>',
    # Show a record: a sheet of lines under a magnifying glass
    131: '<path d="M1.5 1.5 L8 1.5 L10.5 4 L10.5 12.5 L1.5 12.5 Z" fill="#fff" stroke="#555"/>'
         '<path d="M3 5 L8 5 M3 7 L7 7 M3 9 L6 9" stroke="#7a8a99"/>'
         '<circle cx="10.5" cy="10" r="3" fill="#d8ecff" stroke="#333" stroke-width="1.2"/>'
         '<path d="M12.6 12.1 L15 14.5" stroke="#8a5a00" stroke-width="1.8" stroke-linecap="round"/>',
    # Add a record: a sheet with a green plus
    132: '<path d="M1.5 1.5 L8 1.5 L10.5 4 L10.5 14.5 L1.5 14.5 Z" fill="#fff" stroke="#555"/>'
         '<path d="M3 5 L8 5 M3 7 L7 7" stroke="#7a8a99"/>'
         '<circle cx="11.5" cy="11.5" r="4" fill="#1e8c1e"/>'
         '<path d="M11.5 9 L11.5 14 M9 11.5 L14 11.5" stroke="#fff" stroke-width="1.6"/>',
    # Edit a record: a sheet with a pencil across it
    133: '<path d="M1.5 1.5 L8 1.5 L10.5 4 L10.5 14.5 L1.5 14.5 Z" fill="#fff" stroke="#555"/>'
         '<path d="M3 5 L8 5 M3 7 L7 7 M3 9 L6 9" stroke="#7a8a99"/>'
         '<path d="M6.5 13.5 L7 11 L13.5 4.5 L15 6 L8.5 12.5 Z" fill="#f2c318" stroke="#7a5a00" '
         'stroke-linejoin="round"/>',
    # Delete a record: a sheet with a red cross
    134: '<path d="M1.5 1.5 L8 1.5 L10.5 4 L10.5 14.5 L1.5 14.5 Z" fill="#fff" stroke="#555"/>'
         '<path d="M3 5 L8 5 M3 7 L7 7" stroke="#7a8a99"/>'
         '<path d="M8.5 8.5 L14.5 14.5 M14.5 8.5 L8.5 14.5" stroke="#c82020" stroke-width="2.2" '
         'stroke-linecap="round"/>',
    # A database: a cylinder of stacked discs
    161: '<path d="M2.5 3.5 L2.5 12.5 A5.5 2 0 0 0 13.5 12.5 L13.5 3.5" fill="#d9a441" stroke="#6b4a10"/>'
         '<ellipse cx="8" cy="3.5" rx="5.5" ry="2" fill="#f3cf7a" stroke="#6b4a10"/>'
         '<path d="M2.5 6.5 A5.5 2 0 0 0 13.5 6.5 M2.5 9.5 A5.5 2 0 0 0 13.5 9.5" fill="none" stroke="#6b4a10" '
         'stroke-width="0.8"/>',
    # A table that asks for its password: a grid with a padlock
    68: '<rect x="1.5" y="1.5" width="11" height="10" fill="#fff" stroke="#555"/>'
        '<path d="M1.5 4.5 L12.5 4.5 M1.5 8 L12.5 8 M5.5 1.5 L5.5 11.5" stroke="#7a8a99"/>'
        '<path d="M9.5 10 L9.5 8.5 A2 2 0 0 1 13.5 8.5 L13.5 10" fill="none" stroke="#444" stroke-width="1.2"/>'
        '<rect x="8.5" y="10" width="6" height="5" rx="0.8" fill="#e0a800" stroke="#6b4a10"/>',
    # The connection of an attached file (a column header): a plug and its socket
    158: '<rect x="1.5" y="5.5" width="6" height="5" rx="1" fill="#9aa4ad" stroke="#444"/>'
         '<path d="M7.5 6.5 L10 6.5 M7.5 9.5 L10 9.5" stroke="#444" stroke-width="1.3"/>'
         '<path d="M1.5 8 L0.5 8" stroke="#444"/>'
         '<path d="M11.5 4.5 L14.5 4.5 L14.5 11.5 L11.5 11.5 Z" fill="#cfd6dc" stroke="#444"/>',
    # An attached file that opened: a green plug in its socket
    159: '<rect x="2.5" y="5.5" width="6" height="5" rx="1" fill="#2c9c2c" stroke="#175a2e"/>'
         '<path d="M8.5 6.5 L11.5 6.5 M8.5 9.5 L11.5 9.5" stroke="#175a2e" stroke-width="1.3"/>'
         '<path d="M11.5 4.5 L14.5 4.5 L14.5 11.5 L11.5 11.5 Z" fill="#cfd6dc" stroke="#444"/>'
         '<path d="M2.5 8 L0.5 8" stroke="#175a2e" stroke-width="1.3"/>',
    # An attached file that did not open: a red plug pulled out, with a cross
    160: '<rect x="0.5" y="5.5" width="5" height="5" rx="1" fill="#d42b2b" stroke="#8a1010"/>'
         '<path d="M5.5 6.5 L7.5 6.5 M5.5 9.5 L7.5 9.5" stroke="#8a1010" stroke-width="1.3"/>'
         '<path d="M11.5 4.5 L14.5 4.5 L14.5 11.5 L11.5 11.5 Z" fill="#cfd6dc" stroke="#444"/>'
         '<path d="M8.3 10.2 L10.7 12.6 M10.7 10.2 L8.3 12.6" stroke="#c82020" stroke-width="1.3"/>',
    # No: a red no-entry sign
    638: '<circle cx="8" cy="8" r="6" fill="none" stroke="#c82020" stroke-width="2.2"/>'
         '<path d="M4 12 L12 4" stroke="#c82020" stroke-width="2.2"/>',
}

# --- the kernel's own commands ----------------------------------------------
def curved_arrow(mirror):
    body = ('<path d="M12.5 12.5 C13.5 7 10 4.5 6 4.5 L3.5 4.5" fill="none" stroke="#1d5fae" stroke-width="2" '
            'stroke-linecap="round"/><path d="M5.5 1.5 L2 4.5 L5.5 7.5 Z" fill="#1d5fae" stroke="#1d5fae" '
            'stroke-linejoin="round"/>')
    return '<g transform="translate(16,0) scale(-1,1)">%s</g>' % body if mirror else body

def shift_key(fill):
    return ('<path d="M8 1.5 L14.5 8.5 L11 8.5 L11 14.5 L5 14.5 L5 8.5 L1.5 8.5 Z" fill="%s" stroke="#1d3f6e" '
            'stroke-linejoin="round"/>' % fill)

icons.update({
    # Clear the mode: a pink eraser wiping a line
    39: '<path d="M2 13.5 L14 13.5" stroke="#888" stroke-width="1"/>'
        '<path d="M3 10 L9 3.5 L13.5 7.5 L8 13 L5.5 13 Z" fill="#f4a0b0" stroke="#8a3a4a" stroke-linejoin="round"/>'
        '<path d="M6 7 L10.5 11" stroke="#8a3a4a"/>',
    # Exit: an open door and an arrow going out
    45: '<rect x="1.5" y="1.5" width="8" height="13" fill="#c89a5a" stroke="#6a4a1a"/>'
        '<circle cx="7.5" cy="8.5" r="0.8" fill="#3a2a0a"/>'
        '<path d="M9.5 8 L14.5 8 M12 5.5 L14.5 8 L12 10.5" fill="none" stroke="#c82020" stroke-width="1.8" '
        'stroke-linecap="round" stroke-linejoin="round"/>',
    # Undo and redo: an arrow bending back, and forward
    75: curved_arrow(False),
    76: curved_arrow(True),
    # Cut: scissors
    77: '<circle cx="4.5" cy="12" r="2.3" fill="none" stroke="#333" stroke-width="1.4"/>'
        '<circle cx="11.5" cy="12" r="2.3" fill="none" stroke="#333" stroke-width="1.4"/>'
        '<path d="M6 10.3 L11.5 1.5 M10 10.3 L4.5 1.5" stroke="#555" stroke-width="1.4" stroke-linecap="round"/>',
    # Copy: two sheets, one over the other
    78: '<path d="M1.5 1.5 L8 1.5 L10 3.5 L10 11.5 L1.5 11.5 Z" fill="#fff" stroke="#555"/>'
        '<path d="M6.5 4.5 L13 4.5 L14.5 6 L14.5 14.5 L6.5 14.5 Z" fill="#fff" stroke="#1d3f6e"/>'
        '<path d="M8 8 L13 8 M8 10 L13 10 M8 12 L11 12" stroke="#2a6fc9"/>',
    # Paste: a sheet over a clipboard
    79: '<rect x="1.5" y="2.5" width="10" height="12" rx="1" fill="#c89a5a" stroke="#6a4a1a"/>'
        '<rect x="4" y="1" width="5" height="3" rx="0.8" fill="#9aa4ad" stroke="#444"/>'
        '<path d="M6.5 6.5 L12.5 6.5 L14.5 8.5 L14.5 15.5 L6.5 15.5 Z" fill="#fff" stroke="#1d3f6e"/>'
        '<path d="M8 10 L13 10 M8 12 L13 12" stroke="#2a6fc9"/>',
    # Delete: a red cross over a dustbin
    155: '<path d="M3.5 5.5 L12.5 5.5 L11.5 14.5 L4.5 14.5 Z" fill="#cfd6dc" stroke="#555" stroke-linejoin="round"/>'
         '<path d="M2.5 4 L13.5 4 M6.5 4 L6.5 2.5 L9.5 2.5 L9.5 4" fill="none" stroke="#555"/>'
         '<path d="M6 8 L10 12 M10 8 L6 12" stroke="#c82020" stroke-width="1.6" stroke-linecap="round"/>',
    # New window: a map window with a yellow star of something new
    192: '<rect x="1.5" y="3.5" width="12" height="11" fill="#fff" stroke="#2a5a8a"/>'
         '<rect x="1.5" y="3.5" width="12" height="3" fill="#2a6fc9"/>'
         '<path d="M12.5 0.5 L13.3 2.7 L15.5 3.5 L13.3 4.3 L12.5 6.5 L11.7 4.3 L9.5 3.5 L11.7 2.7 Z" fill="#f2c318" '
         'stroke="#9a7400" stroke-width="0.6"/>',
    # Extended options of the mode: the Shift key, hollow while off, filled while on
    517: shift_key('#fff'),
    518: shift_key('#2a6fc9'),
})

# --- switches of the layer display window -----------------------------------
# Drawing is an eye, identification a magnifying glass; top-level rows get the
# full-size picture, rows below a smaller one; a disabled switch is grey, an
# item with something switched off below it half filled.
def eye(stroke, pupil, half=False):
    body = '<path d="M1 8 C4 3 12 3 15 8 C12 13 4 13 1 8 Z" fill="%s" stroke="%s"/>' % (
        'none' if pupil is None else '#fff', stroke)
    if pupil is None:
        body += '<circle cx="8" cy="8" r="2.6" fill="none" stroke="%s"/>' % stroke
    elif half:
        body += ('<circle cx="8" cy="8" r="2.6" fill="none" stroke="%s"/>'
                 '<path d="M8 5.4 A2.6 2.6 0 0 0 8 10.6 Z" fill="%s"/>' % (pupil, pupil))
    else:
        body += '<circle cx="8" cy="8" r="2.6" fill="%s"/>' % pupil
    return body

def glass(stroke, fill, handle, half=False):
    body = '<circle cx="6.5" cy="6.5" r="4.5" fill="%s" stroke="%s" stroke-width="1.5"/>' % (
        '#fff' if half else fill, stroke)
    if half:
        body += '<path d="M6.5 2 A4.5 4.5 0 0 0 6.5 11 Z" fill="%s"/>' % fill
    return body + '<path d="M10 10 L14.5 14.5" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>' % handle

def smaller(body):
    return '<g transform="translate(8,8) scale(0.78) translate(-8,-8)">%s</g>' % body

def window_number(n):
    return ('<rect x="1.5" y="2.5" width="13" height="11" fill="#fff" stroke="#2a5a8a"/>'
            '<rect x="1.5" y="2.5" width="13" height="3" fill="#2a6fc9"/>'
            '<text x="8" y="13" font-family="sans-serif" font-size="8" font-weight="bold" '
            'text-anchor="middle" fill="#222">%d</text>' % n)

on_eye, off_eye = eye('#333', '#2a6fc9'), eye('#b4b4b4', None)
dis_on_eye, dis_off_eye = eye('#9a9a9a', '#bcbcbc'), eye('#d6d6d6', None)
grey_eye = eye('#333', '#2a6fc9', half=True)
on_glass = glass('#333', '#d8ecff', '#8a5a00')
off_glass = glass('#b4b4b4', 'none', '#b4b4b4')
dis_on_glass = glass('#9a9a9a', '#e4e4e4', '#b0b0b0')
dis_off_glass = glass('#d6d6d6', 'none', '#d6d6d6')
grey_glass = glass('#333', '#7fb6ee', '#8a5a00', half=True)
icons.update({
    18: dis_on_eye, 22: dis_off_eye,
    15: smaller(on_eye), 19: smaller(off_eye), 195: smaller(grey_eye),
    16: smaller(dis_on_eye), 20: smaller(dis_off_eye),
    10: dis_on_glass, 14: dis_off_glass,
    7: smaller(on_glass), 11: smaller(off_glass), 196: smaller(grey_glass),
    8: smaller(dis_on_glass), 12: smaller(dis_off_glass),
    # The active item that is not drawn: a hollow grey pointer
    71: '<path d="M4 2.5 L13 8 L4 13.5 Z" fill="none" stroke="#8a8a8a" stroke-linejoin="round"/>',
    52: window_number(1), 53: window_number(2), 54: window_number(3), 55: window_number(4),
})
# The filters of the browsers: a funnel, hollow while no filter is on and
# filled once one is; switching a filter or a setup off: an eraser.
def funnel(fill, stroke):
    return ('<path d="M1.5 2.5 L14.5 2.5 L9.5 8.5 L9.5 13.5 L6.5 14.5 L6.5 8.5 Z" fill="%s" stroke="%s" '
            'stroke-linejoin="round"/>' % (fill, stroke))
icons.update({
    149: funnel('#ffffff', '#555555'),
    564: funnel('#2a6fc9', '#1d3f6e') + '<circle cx="12.5" cy="12.5" r="2.5" fill="#2c9c2c" stroke="#175a2e" '
         'stroke-width="0.6"/>',
    39: '<path d="M6 14.5 L1.5 10 L9 2.5 L14.5 8 L8 14.5 Z" fill="#f29bb0" stroke="#8a3a4e" stroke-linejoin="round"/>'
        '<path d="M4.5 7 L10.5 13" stroke="#8a3a4e"/><path d="M8 14.5 L15 14.5" stroke="#555"/>',
})
# The video passport: its sections, managers, filling, import and refresh.
def film(x, y, w, h):
    holes = ''.join('<rect x="%.1f" y="%.1f" width="1.2" height="1.2" fill="#fff"/>' % (x + 1 + i * 2.6, yy)
                    for i in range(int((w - 1) / 2.6)) for yy in (y + 0.6, y + h - 1.8))
    return ('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#333" stroke="#111" stroke-width="0.6"/>'
            % (x, y, w, h)) + holes
icons.update({
    # Sections with video: a road under a strip of film
    204: '<path d="M3 15.5 L6.5 7 L9.5 7 L13 15.5 Z" fill="#8a8f96" stroke="#4a4f56" stroke-width="0.6"/>'
         '<path d="M8 8.5 L8 10 M8 11.5 L8 13.5" stroke="#fff" stroke-width="0.9"/>' + film(1.5, 0.5, 13, 5.5) +
         '<rect x="4" y="2.2" width="3" height="2.1" fill="#7fb6ee"/><rect x="9" y="2.2" width="3" height="2.1" '
         'fill="#7fb6ee"/>',
    # Managing the video passport: a film reel with a list beside it
    211: '<circle cx="6.5" cy="8" r="5.5" fill="#3c6fb0" stroke="#1d3f6e"/><circle cx="6.5" cy="8" r="1.2" fill="#fff"/>'
         '<circle cx="6.5" cy="4.7" r="1.3" fill="#d8ecff"/><circle cx="6.5" cy="11.3" r="1.3" fill="#d8ecff"/>'
         '<circle cx="3.2" cy="8" r="1.3" fill="#d8ecff"/><circle cx="9.8" cy="8" r="1.3" fill="#d8ecff"/>'
         '<rect x="11" y="3.5" width="4.5" height="10" fill="#fff" stroke="#555" stroke-width="0.8"/>'
         '<path d="M12 6 L14.5 6 M12 8.5 L14.5 8.5 M12 11 L14.5 11" stroke="#2a6fc9" stroke-width="0.8"/>',
    # Filling a manager from a folder of videos: an open folder with film going in
    162: '<path d="M1.5 5.5 L1.5 14.5 L13.5 14.5 L13.5 6.5 L7 6.5 L5.5 4.5 L1.5 4.5 Z" fill="#f2c94c" stroke="#9a7400"/>'
         '<path d="M2.5 14.5 L4.5 9 L15.5 9 L13.5 14.5 Z" fill="#f8dd86" stroke="#9a7400"/>' + film(6, 0.5, 9, 4) +
         '<path d="M10.5 5 L10.5 8" stroke="#1e8c1e" stroke-width="1.4"/>',
    # Import into the active manager: a green arrow into a film box
    139: film(4.5, 8.5, 11, 6) + '<rect x="7" y="10.3" width="2.6" height="2.4" fill="#7fb6ee"/>'
         '<rect x="11" y="10.3" width="2.6" height="2.4" fill="#7fb6ee"/>'
         '<path d="M1 3.5 L6 3.5 L6 1.5 L10 5 L6 8.5 L6 6.5 L1 6.5 Z" fill="#1e8c1e" stroke="#0d4d0d" '
         'stroke-width="0.6" stroke-linejoin="round"/>',
    # Refreshing a list: two arrows chasing each other round
    238: '<path d="M13 6.5 A5.5 5.5 0 0 0 3.2 5" fill="none" stroke="#1e8c1e" stroke-width="2"/>'
         '<path d="M1.5 2 L2.3 7 L6.8 5 Z" fill="#1e8c1e"/>'
         '<path d="M3 9.5 A5.5 5.5 0 0 0 12.8 11" fill="none" stroke="#2a6fc9" stroke-width="2"/>'
         '<path d="M14.5 14 L13.7 9 L9.2 11 Z" fill="#2a6fc9"/>',
})
# --- the video viewer --------------------------------------------------------
# Transport items in the colours of a player: green to play, dark grey for the
# rest; the panoramic items show a wide frame and the part of it in view.
def transport(body):
    return '<g fill="#2f3a44" stroke="#1b232a" stroke-width="0.6" stroke-linejoin="round">%s</g>' % body

def panorama(x, w):
    return ('<rect x="0.5" y="4.5" width="15" height="7" fill="#e8eef4" stroke="#555"/>'
            '<rect x="%g" y="5" width="%g" height="6" fill="#2a6fc9"/>' % (x, w))

def shot(path):
    return ('<rect x="1.5" y="3.5" width="13" height="9" fill="#e8eef4" stroke="#555"/>'
            '<path d="%s" fill="none" stroke="#1e8c1e" stroke-width="1.8" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % path)

def speaker(extra):
    return ('<path d="M1.5 6 L4.5 6 L8.5 2.5 L8.5 13.5 L4.5 10 L1.5 10 Z" fill="#555" stroke="#333" '
            'stroke-linejoin="round"/>' + extra)

icons.update({
    # The video playing in the media list: a green triangle in a circle
    262: '<circle cx="8" cy="8" r="6.5" fill="#e6f4e6" stroke="#1e8c1e"/>'
         '<path d="M6 4.5 L11.5 8 L6 11.5 Z" fill="#1e8c1e"/>',
    # Full screen: a screen with its corners pushed out
    307: '<rect x="2.5" y="3.5" width="11" height="8" fill="#d8ecff" stroke="#2a5a8a"/>'
         '<path d="M0.5 3 L0.5 0.5 L3 0.5 M13 0.5 L15.5 0.5 L15.5 3 M15.5 12 L15.5 14.5 L13 14.5 M3 14.5 '
         'L0.5 14.5 L0.5 12" fill="none" stroke="#333" stroke-width="1.2"/>',
    # Play and pause
    308: '<path d="M4 2 L13 8 L4 14 Z" fill="#1e8c1e" stroke="#175a17" stroke-linejoin="round"/>',
    309: transport('<rect x="3.5" y="2.5" width="3" height="11"/><rect x="9.5" y="2.5" width="3" height="11"/>'),
    # Stop
    310: transport('<rect x="3.5" y="3.5" width="9" height="9"/>'),
    # A step back and forward: a bar and a triangle
    311: transport('<rect x="2.5" y="3" width="2" height="10"/><path d="M13 3 L6 8 L13 13 Z"/>'),
    312: transport('<rect x="11.5" y="3" width="2" height="10"/><path d="M3 3 L10 8 L3 13 Z"/>'),
    # Winding back and forward: two triangles
    313: transport('<path d="M8 3 L1 8 L8 13 Z M15 3 L8 8 L15 13 Z"/>'),
    314: transport('<path d="M1 3 L8 8 L1 13 Z M8 3 L15 8 L8 13 Z"/>'),
    # The previous and the next video: a strip of film with an arrow
    315: '<rect x="3.5" y="1.5" width="11" height="13" fill="#555" stroke="#222"/>'
         '<path d="M4.5 3 L4.5 13 M13.5 3 L13.5 13" stroke="#fff" stroke-dasharray="1 1.5"/>'
         '<path d="M9 5 L6 8 L9 11 M6 8 L12 8" fill="none" stroke="#f2c318" stroke-width="1.6" stroke-linecap="round"/>',
    316: '<rect x="1.5" y="1.5" width="11" height="13" fill="#555" stroke="#222"/>'
         '<path d="M2.5 3 L2.5 13 M11.5 3 L11.5 13" stroke="#fff" stroke-dasharray="1 1.5"/>'
         '<path d="M7 5 L10 8 L7 11 M4 8 L10 8" fill="none" stroke="#f2c318" stroke-width="1.6" stroke-linecap="round"/>',
    # Sound on (the item mutes it) and muted
    317: speaker('<path d="M10.5 5.5 C11.8 6.8 11.8 9.2 10.5 10.5 M12.5 3.5 C15 6 15 10 12.5 12.5" fill="none" '
                 'stroke="#2a6fc9" stroke-width="1.3" stroke-linecap="round"/>'),
    318: speaker('<path d="M10.5 5.5 L15 10 M15 5.5 L10.5 10" stroke="#c82020" stroke-width="1.6" '
                 'stroke-linecap="round"/>'),
    # The video viewer: a camera
    445: '<rect x="1.5" y="4.5" width="9" height="8" rx="1" fill="#555" stroke="#222"/>'
         '<path d="M10.5 7 L14.5 4.5 L14.5 12.5 L10.5 10 Z" fill="#777" stroke="#222" stroke-linejoin="round"/>'
         '<circle cx="4.5" cy="2.8" r="1.8" fill="#9aa4ad" stroke="#222" stroke-width="0.6"/>'
         '<circle cx="8.5" cy="2.8" r="1.8" fill="#9aa4ad" stroke="#222" stroke-width="0.6"/>'
         '<circle cx="13" cy="13" r="2.5" fill="#c82020"/>',
    # One third, two thirds and the whole panorama in view; the panorama itself
    539: panorama(5.5, 5),
    540: panorama(3, 10),
    541: panorama(1, 14),
    542: '<rect x="0.5" y="4.5" width="15" height="7" fill="#2a6fc9" stroke="#1d3f6e"/>'
         '<path d="M5.5 4.5 L5.5 11.5 M10.5 4.5 L10.5 11.5" stroke="#fff" stroke-dasharray="1 1"/>',
    # The left, straight and right shot: where the camera looks
    543: shot('M11 11 L5 5 M5 9 L5 5 L9 5'),
    544: shot('M8 11.5 L8 5 M5.5 7.5 L8 5 L10.5 7.5'),
    545: shot('M5 11 L11 5 M7 5 L11 5 L11 9'),
    # The opposite direction's video: two lanes the other way round
    546: '<path d="M5 14 L5 3 M2.5 5.5 L5 3 L7.5 5.5" fill="none" stroke="#1e8c1e" stroke-width="1.6" '
         'stroke-linecap="round" stroke-linejoin="round"/>'
         '<path d="M11 2 L11 13 M8.5 10.5 L11 13 L13.5 10.5" fill="none" stroke="#c82020" stroke-width="1.6" '
         'stroke-linecap="round" stroke-linejoin="round"/>',
})
# --- the map view and the object commands of the tool bars ------------------
def move_arrow(dx, dy, colour='#1d5fae'):
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    px, py = -uy, ux
    x1, y1, x2, y2 = 8 - 5.5 * ux, 8 - 5.5 * uy, 8 + 6 * ux, 8 + 6 * uy
    bx, by = x2 - 4 * ux, y2 - 4 * uy
    return ('<path d="M%.1f %.1f L%.1f %.1f" stroke="%s" stroke-width="2" stroke-linecap="round"/>'
            '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s" stroke="%s" stroke-linejoin="round"/>'
            % (x1, y1, bx, by, colour, x2, y2, bx + 3 * px, by + 3 * py, bx - 3 * px, by - 3 * py, colour, colour))

def view_frame(body):
    return '<rect x="1.5" y="1.5" width="13" height="13" fill="#fff" stroke="#7a8a99"/>' + body

lens = glass('#333', '#d8ecff', '#8a5a00')
icons.update({
    # Zoom by hand, in and out: a magnifying glass, with a plus or a minus
    4: lens + '<rect x="3.5" y="4" width="6" height="5" fill="none" stroke="#2a6fc9" stroke-dasharray="1 1"/>',
    5: lens + '<path d="M4 6.5 L9 6.5 M6.5 4 L6.5 9" stroke="#1d3f6e" stroke-width="1.5"/>',
    6: lens + '<path d="M4 6.5 L9 6.5" stroke="#1d3f6e" stroke-width="1.5"/>',
    # Finding a text or a number: a magnifying glass over lines of text
    150: '<path d="M1 13.5 L8 13.5 M1 15.5 L6 15.5" stroke="#555"/>' + lens,
    # Turning the view: a circle of an arrow; the view upright: a compass needle
    26: '<path d="M13 8 A5 5 0 1 1 8 3" fill="none" stroke="#1d5fae" stroke-width="2"/>'
        '<path d="M7 0.5 L11 3 L7 5.5 Z" fill="#1d5fae"/>',
    27: '<path d="M8 1 L10.5 8 L5.5 8 Z" fill="#c82020" stroke="#8a1010" stroke-linejoin="round"/>'
        '<path d="M8 15 L10.5 8 L5.5 8 Z" fill="#cfd6dc" stroke="#555" stroke-linejoin="round"/>',
    # The previous and the next view: a map with an arrow back and forth
    28: view_frame(move_arrow(-1, 0, '#1e8c1e')),
    29: view_frame(move_arrow(1, 0, '#1e8c1e')),
    # Redrawing: an arrow round a map
    30: view_frame('<path d="M12 8 A4 4 0 1 1 8 4" fill="none" stroke="#1e8c1e" stroke-width="1.8"/>'
                   '<path d="M7 1.8 L10.5 4 L7 6.2 Z" fill="#1e8c1e"/>'),
    # The view on the selected objects: a dashed frame round a selected shape
    31: '<rect x="1.5" y="1.5" width="13" height="13" fill="none" stroke="#333" stroke-dasharray="2 1.5"/>'
        '<path d="M4.5 11.5 L7 5 L11.5 8 Z" fill="#f2c318" stroke="#9a7400" stroke-linejoin="round"/>',
    # Moving the view: arrows to the four sides
    32: '<path d="M8 1.5 L8 14.5 M1.5 8 L14.5 8" stroke="#1d5fae" stroke-width="1.6"/>'
        '<path d="M8 0.5 L10.3 3.5 L5.7 3.5 Z M8 15.5 L10.3 12.5 L5.7 12.5 Z M0.5 8 L3.5 5.7 L3.5 10.3 Z '
        'M15.5 8 L12.5 5.7 L12.5 10.3 Z" fill="#1d5fae"/>',
    # The view moved up, down, left and right, and along the diagonals
    33: move_arrow(0, -1), 34: move_arrow(0, 1), 35: move_arrow(-1, 0), 36: move_arrow(1, 0),
    600: move_arrow(-1, 1), 601: move_arrow(1, 1), 602: move_arrow(-1, -1), 603: move_arrow(1, -1),
    # Measuring: a yellow ruler
    37: '<path d="M1 11 L11 1 L15 5 L5 15 Z" fill="#f2c318" stroke="#9a7400" stroke-linejoin="round"/>'
        '<path d="M4 8 L6 10 M6 6 L7.5 7.5 M8 4 L10 6 M10 2 L11.5 3.5" stroke="#6a4a00"/>',
    # Creating an object: a pencil drawing a line
    43: '<path d="M1.5 14.5 L7 13" stroke="#2a6fc9" stroke-width="1.5"/>'
        '<path d="M4 12 L12.5 3.5 L14.5 5.5 L6 14 L3.5 14.5 Z" fill="#f2c318" stroke="#6a4a00" stroke-linejoin="round"/>'
        '<path d="M12.5 3.5 L14.5 5.5" stroke="#c82020" stroke-width="1.5"/>',
    # Editing the geometry: a line with the squares of its vertices
    44: '<path d="M2 13 L7 4 L14 9" fill="none" stroke="#2a6fc9" stroke-width="1.5"/>'
        '<rect x="0.5" y="11.5" width="3" height="3" fill="#fff" stroke="#333"/>'
        '<rect x="5.5" y="2.5" width="3" height="3" fill="#c82020" stroke="#333"/>'
        '<rect x="12.5" y="7.5" width="3" height="3" fill="#fff" stroke="#333"/>',
    # Transformation: a dashed shape and the same shape moved
    56: '<rect x="1.5" y="6.5" width="7" height="7" fill="none" stroke="#7a8a99" stroke-dasharray="1.5 1"/>'
        '<rect x="7.5" y="1.5" width="7" height="7" fill="#d8ecff" stroke="#1d3f6e"/>'
        '<path d="M5 10 L10 5" stroke="#c82020" stroke-width="1.3"/>',
    # The cross of two circles: two circles and the point where they meet
    59: '<circle cx="5.5" cy="8" r="4.5" fill="none" stroke="#2a6fc9" stroke-width="1.2"/>'
        '<circle cx="10.5" cy="8" r="4.5" fill="none" stroke="#1e8c1e" stroke-width="1.2"/>'
        '<circle cx="8" cy="4.3" r="1.4" fill="#c82020"/>',
    # Duplicating: a shape and its copy beside it
    80: '<rect x="1.5" y="1.5" width="8" height="8" fill="#d8ecff" stroke="#1d3f6e"/>'
        '<rect x="6.5" y="6.5" width="8" height="8" fill="#d8ecff" stroke="#1d3f6e" stroke-dasharray="1.5 1"/>',
    # Editing a text label: a letter T and a small pencil
    151: '<path d="M1.5 2.5 L10.5 2.5 M6 2.5 L6 13" stroke="#333" stroke-width="2"/>'
         '<path d="M8 14 L13.5 8.5 L15 10 L9.5 15.5 L8 15.5 Z" fill="#f2c318" stroke="#6a4a00" stroke-linejoin="round"/>',
    # Moving onto another street lap: two laps and an arrow from one to the other
    152: '<path d="M1.5 4 L14.5 4 M1.5 13 L14.5 13" stroke="#555" stroke-width="2"/>'
         '<path d="M8 5.5 L8 9.5" stroke="#c82020" stroke-width="1.6"/><path d="M5.5 9 L10.5 9 L8 12 Z" fill="#c82020"/>',
    # Following a line: a broken line and an arrow along it
    239: '<path d="M1.5 13 L6 6 L10 10 L14.5 3" fill="none" stroke="#2a6fc9" stroke-width="1.5"/>'
         '<path d="M15 2 L14.8 6.5 L11.3 4.2 Z" fill="#c82020"/>',
    # The equidistant: a line and a line beside it at one distance
    250: '<path d="M1.5 11 C5 4 11 4 14.5 11" fill="none" stroke="#2a6fc9" stroke-width="1.5"/>'
         '<path d="M1.5 15 C5 8 11 8 14.5 15" fill="none" stroke="#1e8c1e" stroke-width="1.3" stroke-dasharray="1.5 1"/>',
    # Identification: the pointer over a blue "i"
    295: '<circle cx="10.5" cy="5.5" r="5" fill="#2a6fc9"/><circle cx="10.5" cy="3" r="1" fill="#fff"/>'
         '<rect x="9.7" y="4.6" width="1.6" height="4" fill="#fff"/>'
         '<path d="M1.5 5.5 L1.5 15 L4 12.5 L6 16 L7.5 15.2 L5.5 11.8 L9 11.8 Z" fill="#fff" stroke="#333" '
         'stroke-linejoin="round"/>',
    # Automatic creation: a shape with a sparkle of its own making
    340: '<path d="M1.5 14.5 L5 6 L10 11 L14.5 8" fill="none" stroke="#2a6fc9" stroke-width="1.5"/>'
         '<path d="M11.5 0.5 L12.5 3.5 L15.5 4.5 L12.5 5.5 L11.5 8.5 L10.5 5.5 L7.5 4.5 L10.5 3.5 Z" fill="#f2c318" '
         'stroke="#9a7400" stroke-width="0.6"/>',
    # Aligning: three bars lined up at one edge
    552: '<path d="M2 1 L2 15" stroke="#c82020" stroke-width="1.5"/>'
         '<rect x="3" y="2.5" width="10" height="3" fill="#d8ecff" stroke="#1d3f6e"/>'
         '<rect x="3" y="7" width="6" height="3" fill="#d8ecff" stroke="#1d3f6e"/>'
         '<rect x="3" y="11.5" width="8" height="3" fill="#d8ecff" stroke="#1d3f6e"/>',
    # Carrying the attributes over: a dropper
    561: '<path d="M2 14 L3 11 L9 5 L11 7 L5 13 Z" fill="#d8ecff" stroke="#1d3f6e" stroke-linejoin="round"/>'
         '<path d="M9.5 3 L13 6.5 M10.5 1.5 L14.5 5.5 L12.5 7.5 L8.5 3.5 Z" fill="#555" stroke="#333"/>',
})
parts = ['<g transform="translate(%d,0)">%s</g>' % (16 * i, b) for i, b in sorted(icons.items())]
open('buttons.svg', 'w').write(svg(16 * STRIP, 16, '\n'.join(parts)))

# --- dialog animations: strips of 32-pixel frames ---------------------------
def frames(n, draw):
    return '\n'.join('<g transform="translate(%d,0)">%s</g>' % (32 * i, draw(i, n)) for i in range(n))

def err(i, n):
    s = 1 + 0.08 * math.sin(2 * math.pi * i / n)
    return ('<g transform="translate(16,16) scale(%.3f)"><circle r="13" fill="#d42b2b" stroke="#8a1010"/>'
            '<path d="M-6 -6 L6 6 M6 -6 L-6 6" stroke="#fff" stroke-width="3.2" stroke-linecap="round"/></g>' % s)

def wrn(i, n):
    o = 0.55 + 0.45 * (0.5 + 0.5 * math.cos(2 * math.pi * i / n))
    return ('<path d="M16 2 L30 29 L2 29 Z" fill="#f2c318" stroke="#9a7400" stroke-linejoin="round"/>'
            '<g opacity="%.2f"><rect x="14.3" y="10" width="3.4" height="11" rx="1.5" fill="#222"/>'
            '<circle cx="16" cy="25" r="1.9" fill="#222"/></g>' % o)

def inf(i, n):
    dy = 1.5 * math.sin(2 * math.pi * i / n)
    return ('<circle cx="16" cy="16" r="14" fill="#2a6fc9" stroke="#123e7a"/>'
            '<g transform="translate(0,%.2f)"><circle cx="16" cy="9" r="2.2" fill="#fff"/>'
            '<rect x="14" y="13" width="4" height="12" rx="1.5" fill="#fff"/></g>' % dy)

def att(i, n):
    a = 12 * math.sin(2 * math.pi * i / n)
    return ('<g transform="rotate(%.1f 16 30)"><path d="M16 3 C9 3 7 9 7 15 L5 24 L27 24 L25 15 C25 9 23 3 16 3 Z" '
            'fill="#f5a623" stroke="#8a5a00"/><circle cx="16" cy="27" r="2.6" fill="#8a5a00"/></g>' % a)

def qst(i, n):
    s = 1 + 0.07 * math.sin(2 * math.pi * i / n)
    return ('<g transform="translate(16,16) scale(%.3f)"><circle r="14" fill="#3a9d3a" stroke="#1c5e1c"/>'
            '<path d="M-5 -5 C-5 -11 5 -11 5 -5 C5 -1 0 0 0 4" fill="none" stroke="#fff" stroke-width="3.2" '
            'stroke-linecap="round"/><circle cx="0" cy="9" r="2" fill="#fff"/></g>' % s)

for name, fn in (('err', err), ('wrn', wrn), ('inf', inf), ('att', att), ('qst', qst)):
    open('anidlg_%s.svg' % name, 'w').write(svg(32 * 8, 32, frames(8, fn)))

# --- map cursors: 32-pixel pictures with their hot spot ---------------------
W = 'stroke="#fff" stroke-width="3"'
B = 'stroke="#000" stroke-width="1"'

def cross(cx=15.5, cy=15.5, r=9):
    d = 'M%.1f %.1f L%.1f %.1f M%.1f %.1f L%.1f %.1f' % (cx - r, cy, cx + r, cy, cx, cy - r, cx, cy + r)
    return '<path d="%s" %s/><path d="%s" %s/>' % (d, W, d, B)

def lens(sign=''):
    g = ('<circle cx="12.5" cy="12.5" r="8" fill="#e8f2ff" fill-opacity="0.6" stroke="#000" stroke-width="2"/>'
         '<path d="M18.5 18.5 L28 28" stroke="#000" stroke-width="4" stroke-linecap="round"/>')
    if sign:
        g += '<path d="M8.5 12.5 L16.5 12.5" stroke="#000" stroke-width="2"/>'
        if sign == '+':
            g += '<path d="M12.5 8.5 L12.5 16.5" stroke="#000" stroke-width="2"/>'
    return g

def badge(body):
    # a small sign below right of the hot spot
    return '<g transform="translate(18,18)"><rect width="13" height="13" rx="2" fill="#fff" stroke="#000"/>%s</g>' % body

def arrow(x1, y1, x2, y2):
    d = 'M%g %g L%g %g' % (x1, y1, x2, y2)
    ang = math.atan2(y2 - y1, x2 - x1)
    heads = []
    for (px, py, a) in ((x2, y2, ang), (x1, y1, ang + math.pi)):
        for da in (2.6, -2.6):
            heads.append('M%g %g L%.1f %.1f' % (px, py, px + 4 * math.cos(a + da), py + 4 * math.sin(a + da)))
    dd = d + ' ' + ' '.join(heads)
    return '<path d="%s" %s fill="none"/><path d="%s" %s fill="none"/>' % (dd, W, dd, B)

def pen(color):
    return ('<path d="M3 29 L5 22 L22 5 L27 10 L10 27 Z" fill="%s" stroke="#000"/>'
            '<path d="M3 29 L5 22 L10 27 Z" fill="#333"/>' % color)

def eraser(color='#f4a0b0'):
    return '<path d="M4 22 L16 10 L26 20 L18 28 L10 28 Z" fill="%s" stroke="#000"/>' % color

def knife():
    return '<path d="M3 29 L20 6 L25 9 L9 29 Z" fill="#ccc" stroke="#000"/><rect x="20" y="1" width="8" height="6" fill="#7a4a1a" transform="rotate(30 24 4)"/>'

def brush():
    return ('<path d="M18 3 L29 14 L20 17 L15 12 Z" fill="#8a5a2a" stroke="#000"/>'
            '<path d="M15 12 L20 17 C16 22 9 25 3 29 C6 23 10 16 15 12 Z" fill="#2a6fc9" stroke="#000"/>')

def dropper():
    return ('<path d="M3 29 L4 25 L17 12 L20 15 L7 28 Z" fill="#e8f2ff" stroke="#000"/>'
            '<path d="M16 8 L24 16 M19 5 C22 2 30 10 27 13 L24 16 L16 8 Z" fill="#444" stroke="#000"/>')

def filler():
    return ('<path d="M6 14 L16 4 L27 15 L17 25 Z" fill="#ddd" stroke="#000"/>'
            '<path d="M27 15 C30 19 30 23 28 25 C26 23 26 19 27 15 Z" fill="#2a6fc9" stroke="#000"/>')

sel = '<path d="M3 3 L6 6" stroke="#000"/>'
plus = '<path d="M3 6.5 L10 6.5 M6.5 3 L6.5 10" stroke="#000" stroke-width="1.6"/>'
ident = '<text x="6.5" y="10.5" font-size="10" font-family="sans-serif" text-anchor="middle" font-weight="bold">?</text>'
connect = '<circle cx="4" cy="6.5" r="2" fill="#000"/><circle cx="9" cy="6.5" r="2" fill="none" stroke="#000"/><path d="M4 6.5 L9 6.5" stroke="#000"/>'
join = '<path d="M2 9 L6.5 4 L11 9" fill="none" stroke="#000" stroke-width="1.6"/>'
rot = '<path d="M10 6.5 A3.5 3.5 0 1 1 6.5 3" fill="none" stroke="#000" stroke-width="1.4"/><path d="M6.5 1 L8.5 3 L6.5 5" fill="none" stroke="#000"/>'
lr = '<path d="M2 6.5 L11 6.5 M2 6.5 L4.5 4 M2 6.5 L4.5 9 M11 6.5 L8.5 4 M11 6.5 L8.5 9" stroke="#000" fill="none"/>'
move = ('<path d="M6.5 1.5 L6.5 11.5 M1.5 6.5 L11.5 6.5" stroke="#000"/>'
        '<path d="M6.5 1 L5 3 L8 3 Z M6.5 12 L5 10 L8 10 Z M1 6.5 L3 5 L3 8 Z M12 6.5 L10 5 L10 8 Z" fill="#000"/>')
selbox = '<rect x="2.5" y="2.5" width="8" height="8" fill="none" stroke="#000" stroke-dasharray="2 1"/>'
line = '<path d="M2 10 L11 3" stroke="#000" stroke-width="1.6"/>'
drop = '<path d="M6.5 2 C9 6 10 8 6.5 11 C3 8 4 6 6.5 2 Z" fill="#2a6fc9" stroke="#000"/>'
fill = '<rect x="2" y="2" width="9" height="9" fill="#2a6fc9" stroke="#000"/>'
up = '<path d="M6.5 2 L10.5 8 L2.5 8 Z" fill="#000"/>'
down = '<path d="M6.5 11 L10.5 5 L2.5 5 Z" fill="#000"/>'

cursors = {
    'CUR_ZOOM': (lens(), 12, 12),
    'CUR_ZOOMIN': (lens('+'), 12, 12),
    'CUR_ZOOMOUT': (lens('-'), 12, 12),
    'CUR_CROSS': (cross(), 15, 15),
    'CUR_CROSSMOVE': (cross() + badge(move), 15, 15),
    'CUR_CROSSLR': (cross() + badge(lr), 15, 15),
    'CUR_CROSSSELECT': (cross() + badge(selbox), 15, 15),
    'CUR_CROSSINSERT': (cross() + badge(plus), 15, 15),
    'CUR_CROSSIDENT': (cross() + badge(ident), 15, 15),
    'CUR_CROSSCONNECT': (cross() + badge(connect), 15, 15),
    'CUR_CROSSJOIN': (cross() + badge(join), 15, 15),
    'CUR_CROSSROT': (cross() + badge(rot), 15, 15),
    'CUR_CUTUP': (knife() + badge(up), 3, 29),
    'CUR_CUTDOWN': (knife() + badge(down), 3, 29),
    'CUR_CUTSELECT': (knife() + badge(selbox), 3, 29),
    'CUR_ERASEUP': (eraser() + badge(up), 6, 26),
    'CUR_ERASEDOWN': (eraser() + badge(down), 6, 26),
    'CUR_ERASESELECT': (eraser() + badge(selbox), 6, 26),
    'CUR_SELECT': ('<path d="M2 2 L2 24 L8 18 L12 27 L16 25 L12 16 L20 16 Z" fill="#fff" stroke="#000" '
                   'stroke-linejoin="round"/>', 2, 2),
    'CUR_TRANNESW': (arrow(6, 26, 26, 6), 15, 15),
    'CUR_TRANNS': (arrow(16, 4, 16, 28), 15, 15),
    'CUR_TRANNWSE': (arrow(6, 6, 26, 26), 15, 15),
    'CUR_TRANWE': (arrow(4, 16, 28, 16), 15, 15),
    'CUR_SLOPENS': (arrow(16, 4, 16, 28) + '<path d="M8 22 L24 10" stroke="#000" stroke-dasharray="2 2"/>', 15, 15),
    'CUR_SLOPEWE': (arrow(4, 16, 28, 16) + '<path d="M10 8 L22 24" stroke="#000" stroke-dasharray="2 2"/>', 15, 15),
    'CUR_PAINT': (brush(), 3, 29),
    'CUR_PAINTSELECT': (brush() + badge(selbox), 3, 29),
    'CUR_PAINTLINE': (brush() + badge(line), 3, 29),
    'CUR_DROPPER': (dropper(), 3, 29),
    'CUR_DROPPERSELECT': (dropper() + badge(selbox), 3, 29),
    'CUR_DROPPERDROP': (dropper() + badge(drop), 3, 29),
    'CUR_FILLER': (filler(), 28, 25),
    'CUR_FILLERSELECT': (filler() + badge(selbox), 28, 25),
    'CUR_FILLERFILL': (filler() + badge(fill), 28, 25),
    # a tool-bar item dragged to be copied: the pointer with a plus sign
    'CAT_DRAG_COPY': ('<path d="M2 2 L2 24 L8 18 L12 27 L16 25 L12 16 L20 16 Z" fill="#fff" stroke="#000" '
                      'stroke-linejoin="round"/>' + badge(plus), 2, 2),
}
for name, (body, hx, hy) in cursors.items():
    open('cursors/%s.svg' % name.lower(), 'w').write(
        svg(32, 32, body, ' data-hotspot="%d %d"' % (hx, hy)))

# --- the resource file ------------------------------------------------------
# --- the time edit: its drop-down button's clock and the clock's switch ------
program_bitmaps = {
    'TIMEEDIT': ('timeedit.svg', svg(13, 13,
        '<circle cx="6.5" cy="6.5" r="5.5" fill="#fff" stroke="#000"/>'
        '<path d="M6.5 2.8 L6.5 6.5 L9.2 8.2" fill="none" stroke="#000" stroke-width="1.2" '
        'stroke-linecap="round" stroke-linejoin="round"/>')),
    # more minutes: a double chevron down; fewer: up
    'MORE': ('more.svg', svg(9, 9, '<path d="M1 1.5 L4.5 4.5 L8 1.5 M1 4.5 L4.5 7.5 L8 4.5" fill="none" '
                                   'stroke="#000" stroke-width="1.3"/>')),
    'LESS': ('less.svg', svg(9, 9, '<path d="M1 4.5 L4.5 1.5 L8 4.5 M1 7.5 L4.5 4.5 L8 7.5" fill="none" '
                                   'stroke="#000" stroke-width="1.3"/>')),
    # the record browser's header menu: text alignment and restoring the defaults
    'TEXTALIGNLEFT': ('textalignleft.svg', svg(16, 16,
        '<path d="M2 3.5 L14 3.5 M2 6.5 L10 6.5 M2 9.5 L14 9.5 M2 12.5 L10 12.5" stroke="#000" stroke-width="1.2"/>')),
    'TEXTALIGNRIGHT': ('textalignright.svg', svg(16, 16,
        '<path d="M2 3.5 L14 3.5 M6 6.5 L14 6.5 M2 9.5 L14 9.5 M6 12.5 L14 12.5" stroke="#000" stroke-width="1.2"/>')),
    'TEXTALIGNCENTER': ('textaligncenter.svg', svg(16, 16,
        '<path d="M2 3.5 L14 3.5 M4 6.5 L12 6.5 M2 9.5 L14 9.5 M4 12.5 L12 12.5" stroke="#000" stroke-width="1.2"/>')),
    'UNDO': ('undo.svg', svg(16, 16,
        '<path d="M5 4.5 L11 4.5 C13.5 4.5 14.5 6.5 14.5 8.5 C14.5 10.5 13.5 12.5 11 12.5 L6 12.5" fill="none" '
        'stroke="#1d5fa8" stroke-width="1.6"/><path d="M1.5 4.5 L5.5 1 L5.5 8 Z" fill="#1d5fa8"/>')),
}
for name, (fn, body) in program_bitmaps.items():
    open(fn, 'w').write(body)

# --- the value-state glyphs: 8 x 8 round dots, 16 colours, magenta corners --
# The corners are RGB(255, 0, 255), which the indicator draws transparent.
def dot_bmp(fill, ring=None, top=None, centre=None):
    MAG = (255, 0, 255)
    corner = {(0, 0), (1, 0), (0, 1), (6, 0), (7, 0), (7, 1), (0, 6), (0, 7), (1, 7), (7, 6), (6, 7), (7, 7)}
    def inside(x, y):
        return 0 <= x < 8 and 0 <= y < 8 and (x, y) not in corner
    px = {}
    for y in range(8):
        for x in range(8):
            if not inside(x, y):
                c = MAG
            else:
                edge = any(not inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                c = fill
                if edge and ring:
                    c = ring
                if edge and top and y <= 1:
                    c = top
                if centre and 3 <= x <= 4 and 2 <= y <= 5 or centre and 2 <= x <= 5 and 3 <= y <= 4:
                    c = centre
            px[x, y] = c
    pal = []
    for c in px.values():
        if c not in pal:
            pal.append(c)
    pal += [(0, 0, 0)] * (16 - len(pal))
    import struct
    rows = b''
    for y in range(7, -1, -1):   # bottom-up
        row = bytes((pal.index(px[x, y]) << 4) | pal.index(px[x + 1, y]) for x in range(0, 8, 2))
        rows += row
    head = struct.pack('<IiiHHIIiiII', 40, 8, 8, 1, 4, 0, len(rows), 2835, 2835, 16, 0)
    palette = b''.join(bytes((b, g, r, 0)) for r, g, b in pal)
    off = 14 + len(head) + len(palette)
    return b'BM' + struct.pack('<IHHI', off + len(rows), 0, 0, off) + head + palette + rows

# Pictures drawn by hand rather than here: listed so that the resource file
# written below keeps them.
for name in ('BRINGTOFRONT', 'SENDTOBACK', 'DOCUMENTATION', 'DEDITBMP', 'BTNCHECKPOPUP'):
    program_bitmaps[name] = (name.lower() + '.svg', None)

value_state = {
    'CHANGED': dot_bmp((255, 0, 0), ring=(128, 0, 0), top=(0, 0, 0)),
    'EQUIVALENT': dot_bmp((128, 128, 128), top=(0, 0, 0)),
    'DIFFERENT': dot_bmp((192, 192, 192), centre=(255, 255, 255)),
    'DISABLED': dot_bmp((192, 192, 192)),
}
for name, data in value_state.items():
    fn = 'valuestate_%s.bmp' % name.lower()
    open(fn, 'wb').write(data)
    program_bitmaps[name] = (fn, None)

q = ['<!DOCTYPE RCC><RCC version="1.0">', '<qresource prefix="/XarnComm3">']
q.append('  <file alias="RCDATA/BMPIMGLIST">res/buttons.svg</file>')
# The program's own picture: the windows' icon.
q.append('  <file alias="RCDATA/APPICON">res/karbolinex.svg</file>')
q.append('  <file alias="RCDATA/RIVODIDO">res/karbolinex.svg</file>')
q.append('  <file alias="RCDATA/BMPIMGLIST32">res/buttons.svg</file>')
for name in ('err', 'wrn', 'inf', 'att', 'qst'):
    q.append('  <file alias="RCDATA/ANIDLG_%s">res/anidlg_%s.svg</file>' % (name.upper(), name))
for name in cursors:
    q.append('  <file alias="RCDATA/%s">res/cursors/%s.svg</file>' % (name, name.lower()))
q.append('</qresource>')
q.append('<qresource prefix="/Program">')
for name, (fn, body) in program_bitmaps.items():
    q.append('  <file alias="BITMAP/%s">res/%s</file>' % (name, fn))
q += ['</qresource>', '</RCC>']
open('../controls.qrc', 'w').write('\n'.join(q) + '\n')
