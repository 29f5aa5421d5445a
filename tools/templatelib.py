# Building blocks shared by the template generators: a node of the engine's template format, a rectangle
# (anchored or stretched) and an image component.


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
