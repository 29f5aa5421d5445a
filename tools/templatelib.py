# Building blocks shared by the template generators: a node of the engine's template format, a rectangle
# (anchored or stretched), an image component and a text component.


def node(name, rect=None, components=None, children=None, active=None):
    n = {"name": name}
    if rect:
        n["rect"] = rect
    if active is not None:
        n["active"] = active
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def stretch():
    return {"stretch": True}


def at(x, y, w, h, anchor=(0.5, 0.5), pivot=None):
    r = {"anchorMin": list(anchor), "anchorMax": list(anchor), "pos": [x, y], "size": [w, h]}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def image(sprite, color="#FFFFFF", raycast=True):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    return c


def text_component(size, color, text_id=None, value="", align="MiddleCenter", bold=False, wrap=True, fit=None):
    # A localized text (text_id) or a literal value; fit: the smallest font size best fit may shrink the text
    # to (None: drawn at its size).
    c = {"type": "Text", "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if not wrap:
        c["wrap"] = False
    if fit is not None:
        c["bestFit"] = True
        c["minSize"] = fit
    if text_id is not None:
        c["textId"] = text_id
    else:
        c["text"] = f"<b>{value}</b>" if bold and value else value
    return c
