// Shape geometry shared by the views: the continuous rounded rectangle as an SVG path.
pragma Singleton
import QtQml

QtObject {
    /// An SVG path of a rectangle at (x, y) sized w × h with continuous corners of radius r. Each corner's
    /// curve starts 1.28 r from the corner, as the platform's continuous corners do, and the radius shrinks
    /// where the sides are too short; at half the short side it is a capsule of circular ends.
    function continuousRectPath(x, y, w, h, r) {
        if (w <= 0 || h <= 0)
            return "M 0 0";
        const half = Math.min(w, h) / 2;
        if (r >= half) {
            // Capsule: circular ends, as the platform draws them.
            if (w >= h)
                return "M " + (x + half) + " " + y + " H " + (x + w - half)
                        + " A " + half + " " + half + " 0 0 1 " + (x + w - half) + " " + (y + h)
                        + " H " + (x + half) + " A " + half + " " + half + " 0 0 1 " + (x + half) + " " + y + " Z";
            return "M " + x + " " + (y + half) + " A " + half + " " + half + " 0 0 1 " + (x + w) + " " + (y + half)
                    + " V " + (y + h - half) + " A " + half + " " + half + " 0 0 1 " + x + " " + (y + h - half) + " Z";
        }
        const a = Math.min(r * 1.28, half); // run-in length along each side
        const b = a * 0.265;                // control points: a tighter curve than an arc's 0.45
        const x1 = x + w, y1 = y + h;
        return "M " + (x + a) + " " + y
                + " H " + (x1 - a) + " C " + (x1 - b) + " " + y + " " + x1 + " " + (y + b) + " " + x1 + " " + (y + a)
                + " V " + (y1 - a) + " C " + x1 + " " + (y1 - b) + " " + (x1 - b) + " " + y1 + " " + (x1 - a) + " " + y1
                + " H " + (x + a) + " C " + (x + b) + " " + y1 + " " + x + " " + (y1 - b) + " " + x + " " + (y1 - a)
                + " V " + (y + a) + " C " + x + " " + (y + b) + " " + (x + b) + " " + y + " " + (x + a) + " " + y + " Z";
    }
}
