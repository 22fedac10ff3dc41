/* Korvane web viewer: shows one exported panorama or zoom image with the
 * controls its export describes.
 *
 * The page calls korvaViewer.insert(id, parameterFile, options). The
 * parameter file and every file it includes assign KorvaneViewerParams; in
 * the ".json" form function values are strings and are compiled here.
 * Cube pyramids are drawn with WebGL, by rays cast into a cube map, which
 * gives the fisheye and little-planet views; where WebGL is missing (or
 * refuses the tiles, as for a page opened from disk) as six CSS 3D faces.
 * Flat pyramids are a mosaic of tiles, WebGL textures or CSS images
 * likewise. The toolbar, buttons, compass,
 * hotspots, messages, menu and gallery are elements whose function texts
 * run against the element model below; lens flares are drawn on a canvas
 * above the panorama. The gyroscope follows DeviceOrientation, VR mode a
 * WebXR session or a split screen; the map panel shows the tour's places
 * through the map service's script, loaded when the page is viewed.
 *
 * Plain ES2017 and self-contained: an export copies only this file. The
 * function texts of the viewer files are sloppy-mode script (some assign
 * undeclared names), so nothing here is strict.
 */
var korvaViewer = (function () {
    var FUNCTION_KEYS = ['func', 'restoreControls', 'radarcontext', 'gmarkeradvanced', 'gmarkeradvancedactive'];
    var PREFIX = 'KorvaneViewerParams = ';
    var DEG = Math.PI / 180;

    // ---- Errors -------------------------------------------------------------------------

    // Every error the viewer catches is kept on the body, where tests read it.
    function recordError(where, error) {
        var text = where + ': ' + (error && error.message ? error.message : String(error));
        var body = document.body;
        if (!body)
            return;
        var old = body.dataset.korvaViewerErrors;
        body.dataset.korvaViewerErrors = old ? old + ' | ' + text : text;
        if (window.console && console.error)
            console.error('korvaViewer ' + text);
    }
    window.addEventListener('error', function (e) {
        if (e && e.error !== undefined)
            recordError('uncaught', e.error || e.message);
    });

    function call(fn, self, args, where) {
        if (typeof fn !== 'function')
            return undefined;
        try {
            return fn.apply(self, args || []);
        } catch (e) {
            recordError(where || 'function', e);
            return undefined;
        }
    }

    // ---- Parameter files ----------------------------------------------------------------

    function isFunctionKey(key) {
        return key.indexOf('on') === 0 || FUNCTION_KEYS.indexOf(key) >= 0;
    }

    // Strings under function-valued keys become functions; every other string
    // stays a string. Compiled in sloppy mode, as the ".js" form's literals are.
    function compileFunctions(value) {
        if (Array.isArray(value)) {
            value.forEach(compileFunctions);
            return value;
        }
        if (!value || typeof value !== 'object')
            return value;
        Object.keys(value).forEach(function (key) {
            var v = value[key];
            if (typeof v === 'string' && isFunctionKey(key)) {
                try {
                    value[key] = (new Function('return (' + v + '\n);'))();
                } catch (e) {
                    recordError('compiling ' + key, e);
                    value[key] = undefined;
                }
            } else if (v && typeof v === 'object') {
                compileFunctions(v);
            }
        });
        return value;
    }

    function extensionOf(name) {
        var m = /\.([A-Za-z0-9]+)$/.exec(name);
        return m ? m[1].toLowerCase() : '';
    }

    // A file name of the viewer files, relative to the page; its folder parts
    // stay folders.
    function fileUrl(name) {
        return String(name).split('/').map(encodeURIComponent).join('/');
    }

    function loadScriptFile(name) {
        return new Promise(function (resolve, reject) {
            window.KorvaneViewerParams = undefined;
            var script = document.createElement('script');
            script.src = fileUrl(name);
            script.onload = function () {
                script.parentNode && script.parentNode.removeChild(script);
                var params = window.KorvaneViewerParams;
                window.KorvaneViewerParams = undefined;
                if (!params || typeof params !== 'object')
                    reject(new Error(name + ' assigns no KorvaneViewerParams'));
                else
                    resolve(params);
            };
            script.onerror = function () {
                script.parentNode && script.parentNode.removeChild(script);
                reject(new Error(name + ' could not be loaded'));
            };
            document.head.appendChild(script);
        });
    }

    function loadJsonFile(name) {
        return fetch(fileUrl(name)).then(function (response) {
            if (!response.ok)
                throw new Error(name + ' could not be loaded (' + response.status + ')');
            return response.text();
        }).then(function (text) {
            text = text.replace(/^\uFEFF/, '').trim();
            if (text.indexOf(PREFIX) === 0)
                text = text.substring(PREFIX.length);
            return compileFunctions(JSON.parse(text));
        });
    }

    function loadViewerFile(name) {
        var ext = extensionOf(name);
        return ext === 'json' || ext === 'jsonp' ? loadJsonFile(name) : loadScriptFile(name);
    }

    // ---- Small helpers ------------------------------------------------------------------

    function num(value, fallback) {
        var n = typeof value === 'number' ? value : parseFloat(value);
        return isFinite(n) ? n : fallback;
    }

    // A length of the viewer files: a number or "12px" in pixels, "50%" of
    // the reference length.
    function length(value, reference, fallback) {
        if (typeof value === 'number')
            return value;
        if (typeof value === 'string') {
            var n = parseFloat(value);
            if (isFinite(n))
                return /%$/.test(value.trim()) ? n * reference / 100 : n;
        }
        return fallback;
    }

    function clamp(v, lo, hi) { return v < lo ? lo : v > hi ? hi : v; }

    function decodeEntities(text) {
        var t = document.createElement('textarea');
        t.innerHTML = String(text);
        return t.value;
    }

    function div(parent, cls) {
        var d = document.createElement('div');
        if (cls)
            d.className = cls;
        if (parent)
            parent.appendChild(d);
        return d;
    }

    var EASINGS = {
        linear: function (t) { return t; },
        easeInSine: function (t) { return 1 - Math.cos(t * Math.PI / 2); },
        easeOutSine: function (t) { return Math.sin(t * Math.PI / 2); },
        easeInOutSine: function (t) { return -(Math.cos(Math.PI * t) - 1) / 2; },
        easeInQuad: function (t) { return t * t; },
        easeOutQuad: function (t) { return t * (2 - t); },
        easeInOutQuad: function (t) { return t < 0.5 ? 2 * t * t : 1 - Math.pow(-2 * t + 2, 2) / 2; },
        easeInCubic: function (t) { return t * t * t; },
        easeOutCubic: function (t) { return 1 - Math.pow(1 - t, 3); },
        easeInOutCubic: function (t) { return t < 0.5 ? 4 * t * t * t : 1 - Math.pow(-2 * t + 2, 3) / 2; },
        easeInExpo: function (t) { return t === 0 ? 0 : Math.pow(2, 10 * t - 10); },
        easeOutExpo: function (t) { return t === 1 ? 1 : 1 - Math.pow(2, -10 * t); },
        easeInOutExpo: function (t) {
            if (t === 0 || t === 1)
                return t;
            return t < 0.5 ? Math.pow(2, 20 * t - 10) / 2 : (2 - Math.pow(2, -20 * t + 10)) / 2;
        }
    };
    function easing(name) { return EASINGS[name] || EASINGS.linear; }

    // ---- Sprite images ------------------------------------------------------------------

    // "defaultSkin": 64-pixel white icons on a 256 x 576 sheet, in the cells
    // the toolbar's skins cut out. "defaultCompass": 128-pixel cells of the
    // dial (0,0), needle (128,0), frame (256,0) and dial ground (384,0).
    var sprites = null;
    function spriteSheets() {
        if (sprites)
            return sprites;
        sprites = {defaultSkin: drawDefaultSkin(), defaultCompass: drawDefaultCompass()};
        return sprites;
    }

    // A sheet of the given size whose context draws in white.
    function whiteSheet(width, height) {
        var c = document.createElement('canvas');
        c.width = width;
        c.height = height;
        var g = c.getContext('2d');
        g.fillStyle = '#fff';
        g.strokeStyle = '#fff';
        return g;
    }

    function drawDefaultSkin() {
        var g = whiteSheet(256, 576), c = g.canvas;
        g.lineCap = 'round';
        g.lineJoin = 'round';
        function cell(x, y, draw) {
            g.save();
            g.translate(x, y);
            g.beginPath();
            draw();
            g.restore();
        }
        function poly(points) {
            g.beginPath();
            g.moveTo(points[0], points[1]);
            for (var i = 2; i < points.length; i += 2)
                g.lineTo(points[i], points[i + 1]);
            g.closePath();
            g.fill();
        }
        function ring(cx, cy, r, w) {
            g.beginPath();
            g.lineWidth = w;
            g.arc(cx, cy, r, 0, 2 * Math.PI);
            g.stroke();
        }
        function line(points, w) {
            g.beginPath();
            g.lineWidth = w;
            g.moveTo(points[0], points[1]);
            for (var i = 2; i < points.length; i += 2)
                g.lineTo(points[i], points[i + 1]);
            g.stroke();
        }
        // information
        cell(0, 0, function () {
            ring(32, 32, 26, 5);
            g.fillRect(28, 27, 8, 22);
            g.beginPath(); g.arc(32, 18, 5, 0, 2 * Math.PI); g.fill();
        });
        // play, and pause while playing
        cell(64, 0, function () { poly([20, 12, 52, 32, 20, 52]); });
        cell(128, 0, function () { g.fillRect(17, 12, 11, 40); g.fillRect(36, 12, 11, 40); });
        // full screen
        cell(192, 0, function () {
            line([8, 24, 8, 8, 24, 8], 6); line([40, 8, 56, 8, 56, 24], 6);
            line([56, 40, 56, 56, 40, 56], 6); line([24, 56, 8, 56, 8, 40], 6);
        });
        // directions: left, right, down, up
        cell(128, 64, function () { poly([12, 32, 44, 10, 44, 54]); });
        cell(0, 64, function () { poly([52, 32, 20, 10, 20, 54]); });
        cell(192, 64, function () { poly([32, 12, 54, 44, 10, 44]); });
        cell(64, 64, function () { poly([32, 52, 54, 20, 10, 20]); });
        // button ground of design 7
        cell(0, 128, function () {
            var r = g.createRadialGradient(32, 32, 0, 32, 32, 32);
            r.addColorStop(0, 'rgba(255,255,255,0.9)');
            r.addColorStop(1, 'rgba(255,255,255,0)');
            g.fillStyle = r;
            g.fillRect(0, 0, 64, 64);
        });
        // gyroscope
        cell(64, 128, function () {
            g.fillRect(20, 8, 24, 48);
            g.clearRect(24, 14, 16, 32);
            g.beginPath(); g.arc(32, 51, 2.5, 0, 2 * Math.PI); g.fill();
        });
        // zoom out, zoom in
        cell(128, 128, function () { ring(28, 28, 18, 6); line([41, 41, 56, 56], 8); g.fillRect(18, 25, 20, 6); });
        cell(192, 128, function () {
            ring(28, 28, 18, 6); line([41, 41, 56, 56], 8); g.fillRect(18, 25, 20, 6); g.fillRect(25, 18, 6, 20);
        });
        // hide toolbar, show toolbar
        cell(0, 192, function () { poly([10, 22, 54, 22, 32, 46]); });
        cell(128, 192, function () { poly([10, 44, 54, 44, 32, 20]); });
        // sound paused, sound playing
        function speaker() { poly([8, 24, 20, 24, 34, 10, 34, 54, 20, 40, 8, 40]); }
        cell(0, 256, function () { speaker(); line([42, 24, 56, 40], 5); line([56, 24, 42, 40], 5); });
        cell(64, 256, function () {
            speaker();
            g.beginPath(); g.lineWidth = 5; g.arc(34, 32, 12, -0.9, 0.9); g.stroke();
            g.beginPath(); g.arc(34, 32, 22, -0.9, 0.9); g.stroke();
        });
        // hotspots
        cell(128, 256, function () {
            g.beginPath(); g.arc(32, 24, 16, Math.PI, 0); g.lineTo(32, 58); g.closePath(); g.fill();
            g.fillStyle = '#000'; g.globalCompositeOperation = 'destination-out';
            g.beginPath(); g.arc(32, 24, 6, 0, 2 * Math.PI); g.fill();
        });
        // VR glasses
        cell(192, 256, function () {
            g.fillRect(6, 18, 52, 28);
            g.globalCompositeOperation = 'destination-out';
            g.beginPath(); g.arc(20, 32, 8, 0, 2 * Math.PI); g.arc(44, 32, 8, 0, 2 * Math.PI); g.fill();
            poly([26, 46, 32, 38, 38, 46]);
        });
        // gallery
        cell(128, 320, function () {
            g.fillRect(6, 6, 22, 22); g.fillRect(36, 6, 22, 22); g.fillRect(6, 36, 22, 22); g.fillRect(36, 36, 22, 22);
        });
        // previous, next
        cell(192, 384, function () { line([42, 10, 20, 32, 42, 54], 8); });
        cell(128, 384, function () { line([22, 10, 44, 32, 22, 54], 8); });
        // map, and the dot of the radar button
        cell(128, 448, function () {
            poly([6, 14, 22, 8, 42, 16, 58, 10, 58, 50, 42, 56, 22, 48, 6, 54]);
            g.globalCompositeOperation = 'destination-out';
            g.fillRect(21, 10, 2, 38); g.fillRect(41, 16, 2, 38);
        });
        cell(64, 448, function () { g.beginPath(); g.arc(32, 32, 30, 0, 2 * Math.PI); g.fill(); });
        // close
        cell(0, 512, function () { line([14, 14, 50, 50], 8); line([50, 14, 14, 50], 8); });
        return c;
    }

    function drawDefaultCompass() {
        var g = whiteSheet(512, 128), c = g.canvas;
        // dial: the four marks and the N
        g.save();
        g.translate(64, 64);
        for (var i = 0; i < 4; ++i) {
            g.beginPath(); g.moveTo(0, -60); g.lineTo(6, -44); g.lineTo(-6, -44); g.closePath(); g.fill();
            g.rotate(Math.PI / 2);
        }
        g.font = 'bold 30px sans-serif';
        g.textAlign = 'center';
        g.textBaseline = 'middle';
        g.fillText('N', 0, -22);
        g.restore();
        // needle: the northern half, pointing up
        g.beginPath(); g.moveTo(192, 10); g.lineTo(202, 64); g.lineTo(182, 64); g.closePath(); g.fill();
        // frame
        g.beginPath(); g.lineWidth = 6; g.arc(320, 64, 60, 0, 2 * Math.PI); g.stroke();
        // dial ground
        g.fillStyle = 'rgba(0,0,0,0.45)';
        g.beginPath(); g.arc(448, 64, 62, 0, 2 * Math.PI); g.fill();
        return c;
    }

    // ---- Skins --------------------------------------------------------------------------

    function splitArgs(text) {
        var args = [], depth = 0, cur = '';
        for (var i = 0; i < text.length; ++i) {
            var ch = text[i];
            if (ch === '(')
                depth++;
            if (ch === ')')
                depth--;
            if (ch === ',' && depth === 0) {
                args.push(cur.trim());
                cur = '';
            } else {
                cur += ch;
            }
        }
        if (cur.trim() !== '' || args.length)
            args.push(cur.trim());
        return args;
    }

    function parseSkin(skin) {
        var out = [], re = /([a-zA-Z]+)\s*\(((?:[^()]|\([^()]*\))*)\)/g, m;
        while ((m = re.exec(String(skin || ''))))
            out.push({name: m[1], args: splitArgs(m[2])});
        return out;
    }

    // Draws a skin into holder (an element of width w, height h): "dim"
    // starts a surface of its own place and resolution, "comp" sets the
    // opacity, "shadow" the shadow of what follows, "copy" draws a sprite
    // cell, tinted by an optional colour, after an optional canvas function
    // (an action of the controls file) has prepared the context.
    function drawSkin(viewer, owner, holder, skin, w, h) {
        holder.innerHTML = '';
        var ratio = window.devicePixelRatio || 1;
        var canvas = null, g = null, alpha = 1, shadow = null;
        function surface(left, top, cssW, cssH, cw, ch) {
            canvas = document.createElement('canvas');
            canvas.width = Math.max(1, Math.round(cw * ratio));
            canvas.height = Math.max(1, Math.round(ch * ratio));
            canvas.style.cssText = 'position:absolute;pointer-events:none;left:' + left + 'px;top:' + top +
                'px;width:' + cssW + 'px;height:' + cssH + 'px;';
            holder.appendChild(canvas);
            g = canvas.getContext('2d');
            g.scale(ratio, ratio);
        }
        parseSkin(skin).forEach(function (cmd) {
            var a = cmd.args;
            if (cmd.name === 'dim') {
                surface(length(a[0], w, 0), length(a[1], h, 0), length(a[2], w, w), length(a[3], h, h),
                        num(a[4], w), num(a[5], h));
                return;
            }
            if (!canvas)
                surface(0, 0, w, h, w, h);
            if (cmd.name === 'comp') {
                alpha = clamp(num(a[0], 1), 0, 1);
            } else if (cmd.name === 'shadow') {
                shadow = {blur: num(a[0], 0), x: num(a[1], 0), y: num(a[2], 0), colour: a.slice(3).join(',')};
            } else if (cmd.name === 'copy') {
                var sheet = spriteSheets()[a[0]];
                if (!sheet)
                    return;
                var sx = num(a[1], 0), sy = num(a[2], 0), sw = num(a[3], 1), sh = num(a[4], 1);
                var dx = num(a[5], 0), dy = num(a[6], 0), dw = num(a[7], sw), dh = num(a[8], sh);
                var colour = a[9] || '', fnName = a[10] || '';
                var piece = document.createElement('canvas');
                piece.width = Math.max(1, Math.round(dw * ratio));
                piece.height = Math.max(1, Math.round(dh * ratio));
                var p = piece.getContext('2d');
                p.scale(ratio, ratio);
                if (colour)
                    p.fillStyle = colour;
                if (fnName) {
                    var fn = viewer.actionFunction(fnName);
                    if (fn)
                        call(fn, owner, [p], 'canvas function ' + fnName);
                }
                p.drawImage(sheet, sx, sy, sw, sh, 0, 0, dw, dh);
                if (colour) {
                    p.setTransform(1, 0, 0, 1, 0, 0);
                    p.globalCompositeOperation = 'source-in';
                    p.fillStyle = colour;
                    p.fillRect(0, 0, piece.width, piece.height);
                }
                g.save();
                g.globalAlpha = alpha;
                if (shadow) {
                    g.shadowBlur = shadow.blur * ratio;
                    g.shadowOffsetX = shadow.x * ratio;
                    g.shadowOffsetY = shadow.y * ratio;
                    g.shadowColor = shadow.colour;
                }
                g.drawImage(piece, dx, dy, dw, dh);
                g.restore();
            }
        });
    }

    // ---- Elements -----------------------------------------------------------------------

    var CONTROL_KEYS = {time: 1, delay: 1, transition: 1, onInit: 1, onUpdate: 1, onComplete: 1};

    // One thing of the viewer that the function texts reach: its description's
    // keys are its own properties, and it answers the element calls.
    function Element(viewer, desc, kind) {
        var self = this;
        Object.keys(desc || {}).forEach(function (k) { self[k] = desc[k]; });
        this.viewer = viewer;
        this.kind = kind;
        if (this.visible === undefined)
            this.visible = true;
        this._tweens = [];
        this.dom = null;
        this.parentElement = null;
    }
    Element.prototype.get = function (id) { return this.viewer.get(id); };
    Element.prototype.setVisible = function (v) {
        this.visible = !!v;
        if (this.dom)
            this.dom.style.display = this.visible ? '' : 'none';
        if (this.parentElement && this.parentElement.layout)
            this.parentElement.layout();
        // A text at the top takes the room a button leaves, or gives it back.
        else if (this.viewer && this.viewer.built && this.kind !== 'events')
            this.viewer.alignTexts();
    };
    Element.prototype.baseStyle = function () { return ''; };
    Element.prototype.stateStyle = function () {
        var s = this.style || '';
        if (this._active && this.styleactive)
            s += ';' + this.styleactive;
        else if (this._hover && this.stylehover)
            s += ';' + this.stylehover;
        return s;
    };
    Element.prototype.updateStyles = function () {
        if (!this.dom)
            return;
        this.dom.style.cssText = this.baseStyle() + ';' + this.stateStyle();
        this.dom.style.display = this.visible ? '' : 'none';
        this.updateSize();
        this.updateAlign();
    };
    Element.prototype.sizeOf = function () {
        var box = this.viewer.size();
        var ref = this.parentElement ? this.parentElement.sizeOf() : box;
        return {w: length(this.width, ref.w, this.dom ? this.dom.offsetWidth : 0),
                h: length(this.height, ref.h, this.dom ? this.dom.offsetHeight : 0)};
    };
    Element.prototype.updateSize = function () {
        if (!this.dom)
            return;
        if (this.width !== undefined)
            this.dom.style.width = typeof this.width === 'number' ? this.width + 'px' : this.width;
        if (this.height !== undefined)
            this.dom.style.height = typeof this.height === 'number' ? this.height + 'px' : this.height;
    };
    // Places the element by "align" (left, right or centred; top, bottom or
    // centred) with "xoff" inward from its side and "yoff" up from the bottom,
    // down from the top or down from the middle.
    Element.prototype.updateAlign = function () {
        if (!this.dom)
            return;
        if (this.parentElement && this.parentElement.layout) {
            this.parentElement.layout();
            return;
        }
        var box = this.viewer.size(), own = this.sizeOf();
        var a = String(this.align || 'center'), x = num(this.xoff, 0), y = num(this.yoff, 0);
        var s = this.dom.style, safe = this.viewer.safe || {top: 0, right: 0, bottom: 0, left: 0};
        s.left = s.right = s.top = s.bottom = '';
        if (a.indexOf('left') >= 0)
            s.left = (x + safe.left) + 'px';
        else if (a.indexOf('right') >= 0)
            s.right = (x + safe.right) + 'px';
        else
            s.left = ((box.w - own.w) / 2 + x) + 'px';
        // The controls at the edges keep clear of an open thumbnail strip
        // or map: below one at the top, above one at the bottom (which
        // lies below the controls).
        var panels = this.kind === 'toolbar' || this.kind === 'button' || this.kind === 'compass';
        if (a.indexOf('top') >= 0) {
            var band = panels ? this.viewer.topBand() : 0;
            s.top = Math.max(y + safe.top, band > 0 ? band + y : 0) + 'px';
        } else if (a.indexOf('bottom') >= 0) {
            s.bottom = (y + safe.bottom + (panels ? this.viewer.bottomBand() : 0)) + 'px';
        } else {
            s.top = ((box.h - own.h) / 2 + y) + 'px';
        }
    };
    Element.prototype.offsetWidth = function () { return this.dom ? this.dom.offsetWidth : 0; };
    Element.prototype.offsetHeight = function () { return this.dom ? this.dom.offsetHeight : 0; };
    Element.prototype.center = function () {};
    Element.prototype.updateSkins = function () {};
    // Animates the numeric properties named in params from their present
    // values; a true second argument ends the element's running tweens first.
    Element.prototype.tween = function (params, replace) {
        var self = this, viewer = this.viewer;
        params = params || {};
        if (replace)
            this._tweens.forEach(function (t) { t.cancelled = true; });
        var t = {params: params, start: viewer.now() + num(params.delay, 0) * 1000,
                 duration: Math.max(0, num(params.time, 0)) * 1000, from: {}, to: {}, begun: false,
                 ease: easing(params.transition), target: self};
        Object.keys(params).forEach(function (k) {
            if (!CONTROL_KEYS[k] && typeof params[k] === 'number')
                t.to[k] = params[k];
        });
        this._tweens.push(t);
        viewer.addTween(t);
    };

    function stepTween(t, now) {
        if (t.cancelled)
            return true;
        var a = t.target, p = t.params;
        if (now < t.start)
            return false;
        if (!t.begun) {
            t.begun = true;
            call(p.onInit, a, [a, t.to], 'tween onInit');
            Object.keys(t.to).forEach(function (k) { t.from[k] = num(a[k], 0); });
        }
        var f = t.duration > 0 ? clamp((now - t.start) / t.duration, 0, 1) : 1, e = t.ease(f);
        Object.keys(t.to).forEach(function (k) { a[k] = t.from[k] + (t.to[k] - t.from[k]) * e; });
        call(p.onUpdate, a, [a], 'tween onUpdate');
        if (f >= 1) {
            Object.keys(t.to).forEach(function (k) { a[k] = t.to[k]; });
            var i = a._tweens.indexOf(t);
            if (i >= 0)
                a._tweens.splice(i, 1);
            call(p.onComplete, a, [a], 'tween onComplete');
            return true;
        }
        return false;
    }

    // A button: the skin of its state drawn over its styles, its clicks.
    function Button(viewer, desc, toolbar) {
        Element.call(this, viewer, desc, 'button');
        this.parentElement = toolbar || null;
        var self = this;
        this.dom = div(null, 'korva-button');
        this.dom.setAttribute('data-korva-id', this.id || ('type' + this.type));
        this.skinHolder = div(this.dom);
        this.skinHolder.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none;';
        this.dom.addEventListener('mouseenter', function () { self._hover = true; self.refresh(); });
        this.dom.addEventListener('mouseleave', function () {
            self._hover = false; self._active = false; self.refresh(); self.viewer.stopMotion();
        });
        this.dom.addEventListener('pointerdown', function (e) {
            e.stopPropagation();
            self._active = true;
            self.refresh();
            // Only the direction and zoom buttons move the view and so end
            // the automatic rotation; the play button must be able to start it.
            if (self.type) {
                self.viewer.userInput();
                self.viewer.startMotion(self.type);
            } else {
                self.viewer.noteInput();
            }
        });
        this.dom.addEventListener('pointerup', function (e) {
            e.stopPropagation();
            self._active = false;
            self.refresh();
            self.viewer.stopMotion();
        });
        this.dom.addEventListener('click', function (e) {
            e.stopPropagation();
            self.click();
        });
    }
    Button.prototype = Object.create(Element.prototype);
    Button.prototype.click = function () {
        if (typeof this.onclick !== 'function')
            return;
        var viewer = this.viewer;
        viewer.pressing = this;
        try {
            call(this.onclick, this, [], (this.id || 'button') + ' onclick');
        } finally {
            viewer.pressing = null;
        }
    };
    Button.prototype.buttonSize = function () {
        var tb = this.parentElement;
        return {w: num(this.width, tb ? num(tb.buttonwidth, 28) : 28),
                h: num(this.height, tb ? num(tb.buttonheight, 28) : 28)};
    };
    Button.prototype.sizeOf = function () { return this.buttonSize(); };
    Button.prototype.baseStyle = function () {
        var size = this.buttonSize(), tb = this.parentElement;
        var s = 'position:absolute;box-sizing:border-box;cursor:pointer;width:' + size.w + 'px;height:' + size.h +
            'px;';
        if (tb) {
            s += (tb.buttonstyle || '');
            if (this._active && tb.buttonstyleactive)
                s += ';' + tb.buttonstyleactive;
            else if (this._hover && tb.buttonstylehover)
                s += ';' + tb.buttonstylehover;
        }
        return s;
    };
    Button.prototype.updateSize = function () {};
    Button.prototype.currentSkin = function () {
        if (this._active && this.skinactive)
            return this.skinactive;
        if (this._hover && this.skinhover)
            return this.skinhover;
        return this.skin;
    };
    Button.prototype.updateSkins = function () {
        var size = this.buttonSize();
        drawSkin(this.viewer, this, this.skinHolder, this.currentSkin(), size.w, size.h);
    };
    Button.prototype.refresh = function () {
        var left = this.dom.style.left, top = this.dom.style.top, right = this.dom.style.right,
            bottom = this.dom.style.bottom;
        this.dom.style.cssText = this.baseStyle() + ';' + this.stateStyle();
        this.dom.style.display = this.visible ? '' : 'none';
        this.dom.style.left = left; this.dom.style.top = top;
        this.dom.style.right = right; this.dom.style.bottom = bottom;
        this.updateSkins();
    };
    Button.prototype.updateStyles = function () {
        this.refresh();
        this.updateAlign();
    };

    // The toolbar: its buttons in three groups (left, centre, right), each
    // ordered by "index" and spaced by "xoff" and "spacing"; when the bar is
    // too narrow the buttons of the lowest "priority" give way first.
    function Toolbar(viewer, desc) {
        Element.call(this, viewer, desc, 'toolbar');
        this.dom = div(null, 'korva-toolbar');
        this.dom.setAttribute('data-korva-id', 'toolbar');
        var self = this;
        this.dom.addEventListener('pointerdown', function (e) { e.stopPropagation(); });
        this.buttons = (desc.button || []).map(function (b) {
            var compass = b.type === 'compass' || b.type === 'radar';
            var el = compass ? new Compass(viewer, b, self) : new Button(viewer, b, self);
            self.dom.appendChild(el.dom);
            return el;
        });
    }
    Toolbar.prototype = Object.create(Element.prototype);
    Toolbar.prototype.baseStyle = function () { return 'position:absolute;box-sizing:border-box;'; };
    Toolbar.prototype.sizeOf = function () {
        var box = this.viewer.size();
        return {w: Math.min(length(this.width, box.w, box.w), box.w), h: length(this.height, box.h, 48)};
    };
    // A bar laid out while hidden has no width: it is laid out again when shown.
    Toolbar.prototype.setVisible = function (v) {
        Element.prototype.setVisible.call(this, v);
        if (this.visible)
            this.layout();
    };
    Toolbar.prototype.updateAlign = function () {
        Element.prototype.updateAlign.call(this);
        this.layout();
    };
    Toolbar.prototype.layout = function () {
        if (!this.dom || this._inLayout)
            return;
        this._inLayout = true;
        var size = {w: this.dom.clientWidth || this.sizeOf().w, h: this.sizeOf().h};
        var spacing = num(this.spacing, 8);
        var shown = this.buttons.filter(function (b) { return b.visible; });
        shown.forEach(function (b) { b._squeezed = false; });
        function needed() {
            var total = 0;
            shown.forEach(function (b) {
                if (!b._squeezed)
                    total += b.buttonSize().w + Math.max(num(b.xoff, 0), 0) + spacing;
            });
            return total;
        }
        while (needed() > size.w) {
            var weakest = null;
            shown.forEach(function (b) {
                if (!b._squeezed && (!weakest || num(b.priority, 0) < num(weakest.priority, 0)))
                    weakest = b;
            });
            if (!weakest)
                break;
            weakest._squeezed = true;
        }
        function group(name) {
            return shown.filter(function (b) {
                return !b._squeezed && (b.align || 'center') === name;
            }).sort(function (a, b) { return num(a.index, 0) - num(b.index, 0); });
        }
        var top = function (b) { return (size.h - b.buttonSize().h) / 2 + num(b.yoff, 0); };
        var x = 0;
        group('left').forEach(function (b) {
            x += num(b.xoff, 0);
            b.dom.style.left = x + 'px';
            b.dom.style.top = top(b) + 'px';
            x += b.buttonSize().w + spacing;
        });
        var leftEnd = x;
        x = size.w;
        group('right').reverse().forEach(function (b) {
            x -= num(b.xoff, 0) + b.buttonSize().w;
            b.dom.style.left = x + 'px';
            b.dom.style.top = top(b) + 'px';
            x -= spacing;
        });
        var rightStart = x;
        var centre = group('center'), width = 0;
        centre.forEach(function (b, i) { width += b.buttonSize().w + num(b.xoff, 0) + (i ? spacing : 0); });
        // Centred in the bar, but never over the side groups: on a narrow
        // screen (a phone) the middle of the bar is not the middle of the
        // room between them.
        x = Math.max(leftEnd, Math.min((size.w - width) / 2, rightStart - width));
        centre.forEach(function (b) {
            x += num(b.xoff, 0);
            b.dom.style.left = x + 'px';
            b.dom.style.top = top(b) + 'px';
            x += b.buttonSize().w + spacing;
        });
        this.buttons.forEach(function (b) {
            b.dom.style.display = b.visible && !b._squeezed ? '' : 'none';
        });
        this._inLayout = false;
    };

    // The compass or radar: a frame, a dial and a needle drawn from their
    // skins; the needle (or the dial) turns with the view, the radar shows
    // the view's field as a wedge.
    function Compass(viewer, desc, toolbar) {
        Button.call(this, viewer, desc, toolbar);
        this.kind = 'compass';
        this.layers = {};
        var self = this;
        ['dial', 'radar', 'needle', 'frame'].forEach(function (k) {
            var d = div(self.skinHolder);
            d.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none;';
            self.layers[k] = d;
        });
    }
    Compass.prototype = Object.create(Button.prototype);
    Compass.prototype.updateSkins = function () {
        var size = this.buttonSize();
        drawSkin(this.viewer, this, this.layers.dial, this.skindial, size.w, size.h);
        drawSkin(this.viewer, this, this.layers.needle, this.skinneedle, size.w, size.h);
        drawSkin(this.viewer, this, this.layers.frame, this.skinframe || this.skin, size.w, size.h);
        this.turn();
    };
    // North lies at the pan the click turns to.
    Compass.prototype.turn = function () {
        var v = this.viewer, view = v.getView();
        var heading = num((v.location() || {}).heading, 0);
        var angle = (180 - heading) - view.pan;
        if (this.type === 'radar') {
            var size = this.buttonSize(), holder = this.layers.radar;
            var canvas = holder.firstChild;
            if (!canvas) {
                canvas = document.createElement('canvas');
                canvas.width = size.w;
                canvas.height = size.h;
                canvas.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;';
                holder.appendChild(canvas);
            }
            var g = canvas.getContext('2d'), r = Math.min(size.w, size.h) / 2 * num(this.radius, 0.99);
            g.setTransform(1, 0, 0, 1, 0, 0);
            g.clearRect(0, 0, canvas.width, canvas.height);
            if (typeof this.radarcontext === 'function')
                call(this.radarcontext, this, [g], 'radarcontext');
            else
                g.fillStyle = 'rgba(255,255,255,0.5)';
            var half = view.hfov / 2 * DEG, mid = -Math.PI / 2;
            g.beginPath();
            g.moveTo(size.w / 2, size.h / 2);
            g.arc(size.w / 2, size.h / 2, r, mid - half, mid + half);
            g.closePath();
            g.fill();
            g.stroke();
            this.layers.dial.style.transform = 'rotate(' + angle + 'deg)';
        } else if (this.rotatedial) {
            this.layers.dial.style.transform = 'rotate(' + angle + 'deg)';
        } else {
            this.layers.needle.style.transform = 'rotate(' + angle + 'deg)';
        }
    };

    // A text box: a title, a hotspot's caption or a message.
    function TextBox(viewer, desc, markup) {
        Element.call(this, viewer, desc, 'textbox');
        this.dom = div(null, 'korva-textbox');
        if (this.id)
            this.dom.setAttribute('data-korva-id', this.id);
        var self = this;
        this.dom.addEventListener('pointerdown', function (e) { e.stopPropagation(); });
        this.dom.addEventListener('click', function (e) {
            e.stopPropagation();
            call(self.onclick, self, [], (self.id || 'textbox') + ' onclick');
        });
        // Only a message (an information box, markup the exporter wrote) is HTML; titles and captions are text.
        var content = this.text !== undefined ? String(this.text) : String(this.html || '');
        this.dom[markup ? 'innerHTML' : 'textContent'] = content;
    }
    TextBox.prototype = Object.create(Element.prototype);
    TextBox.prototype.baseStyle = function () {
        var s = 'position:absolute;box-sizing:border-box;padding:4px 8px;';
        if (this.maxwidth)
            s += 'max-width:' + (typeof this.maxwidth === 'number' ? this.maxwidth + 'px' : this.maxwidth) + ';';
        return s;
    };
    TextBox.prototype.sizeOf = function () { return {w: this.dom.offsetWidth, h: this.dom.offsetHeight}; };
    TextBox.prototype.updateAlign = function () {
        var y = this.yoff;
        this.yoff = length(y, this.viewer.size().h, 0);
        Element.prototype.updateAlign.call(this);
        this.yoff = y;
        // A text at the top (the title) keeps below an open strip or map.
        if (String(this.align || '').indexOf('top') >= 0 && this.dom) {
            var band = this.viewer.topBand(), top = parseFloat(this.dom.style.top);
            if (band > 0 && isFinite(top) && top < band + 4)
                this.dom.style.top = (band + 4) + 'px';
            if (!this.parentElement)
                this.yieldToNeighbours();
        }
    };
    // A text at the top shares its row with the logo and the corner
    // buttons (close, a gallery's arrows): it wraps inside the space they
    // leave, two lines at most and then an ellipsis, and sits where its
    // alignment puts it within that space. A long title on a phone would
    // otherwise run under them.
    TextBox.prototype.yieldToNeighbours = function () {
        var viewer = this.viewer, s = this.dom.style, box = viewer.size(), self = this;
        if (!viewer.root || !this.visible || box.w <= 0)
            return;
        var safe = viewer.safe || {left: 0, right: 0}, gap = 4;
        var left = safe.left + gap, right = box.w - safe.right - gap;
        s.maxWidth = Math.max(0, right - left) + 'px';
        s.display = '-webkit-box';
        s.webkitBoxOrient = 'vertical';
        s.webkitLineClamp = '2';
        s.overflow = 'hidden';
        // The box clips its text at the padding's outer edge: a third line
        // would show in the padding below the ellipsis. An edge of the same
        // width that clips instead keeps the box's size.
        var pad = getComputedStyle(this.dom);
        ['Top', 'Bottom'].forEach(function (side) {
            var p = parseFloat(pad['padding' + side]) || 0, b = parseFloat(pad['border' + side + 'Width']) || 0;
            if (p > 0 && b === 0) {
                s['padding' + side] = '0';
                s['border' + side] = p + 'px solid transparent';
            }
        });
        s.overflowWrap = 'anywhere';
        // The row two lines of the text take, wherever the text lies now.
        var origin = viewer.root.getBoundingClientRect(), own = this.dom.getBoundingClientRect();
        s.whiteSpace = 'nowrap';
        var line = this.dom.offsetHeight;
        s.whiteSpace = '';
        var top = own.top - origin.top, bottom = top + 2 * line;
        viewer.edgeNeighbours().forEach(function (other) {
            if (other === self.dom)
                return;
            var r = other.getBoundingClientRect();
            var x0 = r.left - origin.left, x1 = r.right - origin.left, y0 = r.top - origin.top, y1 = r.bottom - origin.top;
            // A strip or a map spans the width; the text keeps below it already.
            if (x1 <= x0 || y1 <= y0 || y1 <= top || y0 >= bottom || x1 - x0 > box.w * 0.6)
                return;
            if ((x0 + x1) / 2 < box.w / 2)
                left = Math.max(left, x1 + gap);
            else
                right = Math.min(right, x0 - gap);
        });
        var room = Math.max(0, right - left);
        s.maxWidth = room + 'px';
        var w = Math.min(this.dom.offsetWidth, room), a = String(this.align || '');
        var at = a.indexOf('left') >= 0 ? parseFloat(s.left) : a.indexOf('right') >= 0 ? box.w - parseFloat(s.right) - w
                                                                                        : left + (room - w) / 2;
        s.right = '';
        s.left = Math.min(Math.max(isFinite(at) ? at : left, left), right - w) + 'px';
    };

    // The thumbnail strip of the gallery.
    function GalleryStrip(viewer, desc) {
        Element.call(this, viewer, desc, 'gallery');
        this.dom = div(null, 'korva-gallery');
        this.dom.setAttribute('data-korva-id', this.id || 'thumbnailGallery');
        this.content = div(this.dom);
        this.dom.addEventListener('pointerdown', function (e) { e.stopPropagation(); });
    }
    GalleryStrip.prototype = Object.create(Element.prototype);
    GalleryStrip.prototype.baseStyle = function () {
        return 'position:absolute;left:0;right:0;overflow:hidden;';
    };
    // The strip (and the map panel) spans the screen's width inside its
    // safe area: at the top below a notch ("lefttop", above the controls),
    // or at the bottom above the rounded corners ("leftbottom", below the
    // controls, which move up while it is open).
    GalleryStrip.prototype.updateAlign = function () {
        var a = String(this.align || 'lefttop'), s = this.dom.style;
        var safe = this.viewer.safe || {top: 0, right: 0, bottom: 0, left: 0};
        s.top = s.bottom = '';
        s.left = safe.left + 'px';
        s.right = safe.right + 'px';
        if (a.indexOf('bottom') >= 0)
            s.bottom = safe.bottom + 'px';
        else
            s.top = safe.top + 'px';
        this.viewer.alignTexts();
    };
    // A strip that opens, closes or changes its height moves the text boxes
    // below it along.
    GalleryStrip.prototype.updateSize = function () {
        Element.prototype.updateSize.call(this);
        this.viewer.alignTexts();
    };
    GalleryStrip.prototype.setVisible = function (v) {
        Element.prototype.setVisible.call(this, v);
        this.viewer.alignTexts();
    };
    GalleryStrip.prototype.fill = function (gallery) {
        var self = this, pad = num(this.thumbnailPadding, 8);
        this.content.innerHTML = '';
        this.content.style.cssText = 'position:absolute;left:0;top:0;bottom:0;right:0;white-space:nowrap;' +
            'overflow-x:auto;' + (this.contentstyle || '');
        gallery.forEach(function (entry, i) {
            var img = document.createElement('img');
            img.src = fileUrl(entry.thumbnail || '');
            img.alt = entry.text || '';
            img.title = entry.text || '';
            img.style.cssText = 'cursor:pointer;object-fit:cover;margin:' + pad + 'px ' + (pad / 2) + 'px;width:' +
                num(self.thumbnailWidth, 96) + 'px;height:' + num(self.thumbnailHeight, 96) + 'px;' +
                (self.thumbstyle || '');
            img.onerror = function () { img.style.visibility = 'hidden'; };
            img.addEventListener('click', function (e) { e.stopPropagation(); gallery.set(i); });
            self.content.appendChild(img);
        });
    };

    // ---- The map ------------------------------------------------------------------------

    // The viewer's own texts, by language; English is their source.
    var NO_WEBGL = 'The panorama is shown without WebGL: its little-planet view and VR mode are not available.';
    var FROM_DISK = 'Opened from disk, the page shows a simpler view: the full viewer needs it served by a web ' +
        'server.';
    var NOT_FROM_DISK = 'Opened from disk, the page cannot load its parameter files: it needs to be served by a ' +
        'web server, for example by \u201cpython3 -m http.server\u201d run in its folder.';
    var NOT_LOADED = 'The panorama could not be loaded: its files are missing or damaged.';
    // The captions of the menu's own entries: the controls file translates
    // them into German only, and a page in another language shows them in
    // its own.
    var OWN_TEXTS = {
        en: {'About Korvane...': 'About Korvane\u2026'},
        de: {'The map could not be loaded.': 'Die Karte konnte nicht geladen werden.',
             'Fullscreen': 'Vollbild', 'Normal View': 'Normale Ansicht', 'LittlePlanet View': 'LittlePlanet-Ansicht',
             'Gyroscope Control': 'Gyroskop-Steuerung', 'About Korvane...': '\u00dcber Korvane\u2026',
             [NOT_FROM_DISK]:
                 'Von der Festplatte ge\u00f6ffnet, kann die Seite ihre Parameterdateien nicht laden: Sie braucht ' +
                 'einen Webserver, zum Beispiel \u201epython3 -m http.server\u201c in ihrem Ordner.',
             [NOT_LOADED]:
                 'Das Panorama konnte nicht geladen werden: Seine Dateien fehlen oder sind besch\u00e4digt.',
             'Opened from disk, the page shows a simpler view: the full viewer needs it served by a web server.':
                 'Von der Festplatte ge\u00f6ffnet, zeigt die Seite eine einfachere Ansicht: Der volle Viewer ' +
                 'braucht sie von einem Webserver.',
             'The panorama is shown without WebGL: its little-planet view and VR mode are not available.':
                 'Das Panorama wird ohne WebGL angezeigt: Little-Planet-Ansicht und VR-Modus stehen nicht zur ' +
                 'Verf\u00fcgung.'},
        fr: {'The map could not be loaded.': 'La carte n\u2019a pas pu \u00eatre charg\u00e9e.',
             'Fullscreen': 'Plein \u00e9cran', 'Normal View': 'Vue normale',
             'LittlePlanet View': 'Vue petite plan\u00e8te', 'Gyroscope Control': 'Contr\u00f4le par gyroscope',
             'About Korvane...': '\u00c0 propos de Korvane\u2026',
             [NOT_FROM_DISK]:
                 'Ouverte depuis le disque, la page ne peut pas charger ses fichiers de param\u00e8tres\u00a0: il ' +
                 'lui faut un serveur web, par exemple \u00ab\u00a0python3 -m http.server\u00a0\u00bb lanc\u00e9 ' +
                 'dans son dossier.',
             [NOT_LOADED]:
                 'Le panorama n\u2019a pas pu \u00eatre charg\u00e9\u00a0: ses fichiers manquent ou sont ' +
                 'endommag\u00e9s.',
             'Opened from disk, the page shows a simpler view: the full viewer needs it served by a web server.':
                 'Ouverte depuis le disque, la page montre une vue simplifi\u00e9e\u00a0: le visualiseur complet ' +
                 'demande qu\u2019un serveur web la serve.',
             'The panorama is shown without WebGL: its little-planet view and VR mode are not available.':
                 'Le panorama est affich\u00e9 sans WebGL\u00a0: la vue petite plan\u00e8te et le mode VR ne ' +
                 'sont pas disponibles.'}
    };
    function pageLanguage() {
        return String(document.documentElement.lang || navigator.language || '').slice(0, 2).toLowerCase();
    }
    function ownText(text) {
        var lang = pageLanguage();
        return (OWN_TEXTS[lang] && OWN_TEXTS[lang][text]) || text;
    }

    // The address of the map service's script, loaded when the page is
    // viewed; a page may name another copy in korvaViewerMapService.
    var MAP_SERVICE = 'https://maps.googleapis.com/maps/api/js';
    var mapCallbacks = 0;

    // The map panel beside the toolbar: the tour's places as markers (the
    // current scene's marked active, with the radar of its view where the
    // scene has a heading); a click on a marker shows that scene.
    function MapPanel(viewer, desc) {
        Element.call(this, viewer, desc, 'map');
        this.dom = div(null, 'korva-map');
        this.dom.setAttribute('data-korva-id', this.id || 'map');
        this.dom.setAttribute('data-korva-map', 'loading');
        this.content = div(this.dom);
        this.content.style.cssText = 'position:absolute;left:0;top:0;right:0;bottom:0;' + (desc.contentstyle || '');
        this.dom.addEventListener('pointerdown', function (e) { e.stopPropagation(); });
        this.dom.addEventListener('wheel', function (e) { e.stopPropagation(); });
        this.markers = [];
    }
    MapPanel.prototype = Object.create(Element.prototype);
    MapPanel.prototype.baseStyle = function () { return 'position:absolute;left:0;right:0;overflow:hidden;'; };
    MapPanel.prototype.updateAlign = GalleryStrip.prototype.updateAlign;

    MapPanel.prototype.load = function () {
        var self = this, name = 'korvaViewerMapReady' + (++mapCallbacks);
        var timer = setTimeout(function () { self.fail('its service did not answer within 20 seconds'); }, 20000);
        window[name] = function () {
            clearTimeout(timer);
            try {
                self.build();
            } catch (e) {
                recordError('map', e);
                self.fail(e && e.message ? e.message : String(e));
            }
        };
        var script = document.createElement('script');
        var base = typeof window.korvaViewerMapService === 'string' ? window.korvaViewerMapService : MAP_SERVICE;
        script.src = base + (base.indexOf('?') < 0 ? '?' : '&') + 'key=' + encodeURIComponent(this.apikey || '') +
            '&libraries=marker&loading=async&callback=' + name;
        script.async = true;
        script.onerror = function () {
            clearTimeout(timer);
            self.fail('its script ' + base + ' could not be loaded (no network, blocked or refused)');
        };
        document.head.appendChild(script);
    };

    // Without the service (no network, a refused key) the panel goes: an
    // empty panel would lie over the panorama and catch its clicks and
    // drags, with no button left to close it. The console says why, once.
    MapPanel.prototype.fail = function (reason) {
        if (this.map || this.failed)
            return;
        this.failed = true;
        this.visible = false;
        this.dom.setAttribute('data-korva-map', 'failed');
        this.dom.style.display = 'none';
        if (this.dom.parentNode)
            this.dom.parentNode.removeChild(this.dom);
        if (window.console && console.warn)
            console.warn('Korvane viewer: ' + ownText('The map could not be loaded.') + ' (' + (reason || 'unknown') +
                         ') The page goes on without its map panel.');
    };
    // A map that could not be loaded is never shown again.
    MapPanel.prototype.setVisible = function (v) {
        Element.prototype.setVisible.call(this, this.failed ? false : v);
    };

    function placeOf(location) {
        var lat = num(location && location.lat, NaN), lng = num(location && location.lon, NaN);
        return isFinite(lat) && isFinite(lng) ? {lat: lat, lng: lng} : null;
    }

    MapPanel.prototype.build = function () {
        var g = window.google && window.google.maps, self = this, viewer = this.viewer;
        if (!g || !g.Map)
            throw new Error('the map service has no maps');
        var types = {hybrid: 'hybrid', satellite: 'satellite', roadmap: 'roadmap', osm: 'osm'};
        var type = types[this.gmapstype] || 'roadmap';
        var here = placeOf(viewer.location()) || {lat: 0, lng: 0};
        this.map = new g.Map(this.content, {center: here, zoom: num(this.zoom, 14), mapTypeId: type === 'osm' ?
            'roadmap' : type, zoomControl: !!this.zoomcontrols, mapTypeControl: !!this.typecontrols,
            streetViewControl: false, fullscreenControl: false, mapId: 'korvaViewerMap'});
        if (type === 'osm' && g.ImageMapType) {
            this.map.mapTypes.set('osm', new g.ImageMapType({name: 'OpenStreetMap', tileSize: new g.Size(256, 256),
                maxZoom: 19, getTileUrl: function (c, z) {
                    return 'https://tile.openstreetmap.org/' + z + '/' + c.x + '/' + c.y + '.png';
                }}));
            this.map.setMapTypeId('osm');
        }
        this.dom.setAttribute('data-korva-map', 'ready');
        this.showPlaces();
        var button = viewer.get('mapbutton');
        if (button)
            call(button.oninit, button, [], 'mapbutton oninit');
    };

    // One marker a place of the gallery (or the scene alone without one).
    MapPanel.prototype.showPlaces = function () {
        var g = window.google && window.google.maps, self = this, viewer = this.viewer;
        if (!this.map || !g)
            return;
        this.markers.forEach(function (m) { m.map = null; if (m.setMap) m.setMap(null); });
        this.markers = [];
        this.radarCanvas = null;
        var list = viewer.galleryList, places = [];
        if (list && list.length) {
            list.forEach(function (entry, i) {
                places.push({place: placeOf(entry && entry.location), active: i === list.current, index: i});
            });
        } else {
            places.push({place: placeOf(viewer.location()), active: true, index: -1});
        }
        places.forEach(function (p) {
            if (!p.place)
                return;
            var make = p.active ? self.gmarkeradvancedactive : self.gmarkeradvanced;
            var content = typeof make === 'function' ? call(make, self, [], 'map marker') : null;
            if (!content || !content.nodeType) {
                content = document.createElement('div');
                content.style.cssText = 'width:14px;height:14px;border-radius:7px;background:' +
                    (p.active ? '#9c0' : '#f60') + ';';
            }
            var holder = document.createElement('div');
            holder.className = p.active ? 'korva-marker korva-marker-active' : 'korva-marker';
            holder.style.position = 'relative';
            holder.appendChild(content);
            if (p.active && self.radar && viewer.location().heading !== undefined)
                holder.appendChild(self.radarCanvas = self.makeRadar());
            var marker = new g.marker.AdvancedMarkerElement({map: self.map, position: p.place, content: holder});
            var clicked = function () {
                call(self.onmarkerclick, self, [], 'map onmarkerclick');
                if (p.index >= 0 && list)
                    list.set(p.index);
            };
            if (marker.addListener)
                marker.addListener('click', clicked);
            else
                holder.addEventListener('click', clicked);
            self.markers.push(marker);
        });
        var active = places.filter(function (p) { return p.active && p.place; })[0];
        if (active && this.map.panTo)
            this.map.panTo(active.place);
        this.turnRadar();
    };

    MapPanel.prototype.makeRadar = function () {
        var w = Math.max(16, num(this.radar.width, 256)), c = document.createElement('canvas');
        c.width = c.height = w;
        c.className = 'korva-radar';
        c.style.cssText = 'position:absolute;left:50%;bottom:0;width:' + w + 'px;height:' + w + 'px;margin-left:' +
            (-w / 2) + 'px;margin-bottom:' + (-w / 2) + 'px;pointer-events:none;';
        return c;
    };

    // The radar's cone: the view's field, turned to where it looks (the
    // scene's heading at pan 0).
    MapPanel.prototype.turnRadar = function () {
        var c = this.radarCanvas;
        if (!c)
            return;
        var viewer = this.viewer, heading = num(viewer.location().heading, 0) + viewer.view.pan;
        var field = viewer.view.hfov, key = Math.round(heading * 10) + ',' + Math.round(field * 10);
        if (this.radarKey === key)
            return;
        this.radarKey = key;
        var g = c.getContext('2d'), w = c.width / 2, r = w * clamp(num(this.radar.radius, 0.99), 0, 1);
        g.clearRect(0, 0, c.width, c.height);
        g.save();
        call(this.radar.radarcontext, this.radar, [g], 'map radar');
        var a = (heading - 90) * DEG, half = field * DEG / 2;
        g.beginPath();
        g.moveTo(w, w);
        g.arc(w, w, r, a - half, a + half);
        g.closePath();
        g.fill();
        g.stroke();
        g.restore();
        c.setAttribute('data-korva-heading', String(Math.round(((heading % 360) + 360) % 360)));
    };

    // ---- The viewer ---------------------------------------------------------------------

    function Viewer(container, parameterFile, options) {
        this.container = container;
        this.parameterFile = parameterFile;
        this.options = options || {};
        this.elements = {};
        this.unnamed = [];
        this.actions = {};
        this.tweens = [];
        this.view = {pan: 0, tilt: 0, hfov: 90};
        this.camera = {minpan: 0, maxpan: 360, mintilt: -90, maxtilt: 90, minhfov: 5, maxhfov: 140};
        this.fisheye = 0;
        this.locked = false;
        this.playing = false;
        this.lastInput = this.now();
        this.sceneStart = this.now();
        this.motion = null;
        this.autoDirection = 1;
        this.currentMBId = null;
        this.gyroAvailable = false;
        this.webglAvailable = false;
        this.hotspotsVisible = true;
        this.hotspotList = [];
        this.galleryList = null;
        this.dirty = true;
    }
    var V = Viewer.prototype;

    V.now = function () { return (window.performance && performance.now) ? performance.now() : Date.now(); };

    V.start = function () {
        var self = this;
        loadViewerFile(this.parameterFile).then(function (params) {
            var root = (params && params.korvaneViewer) || {};
            var includes = Array.isArray(root.include) ? root.include : [];
            var chain = Promise.resolve();
            includes.forEach(function (inc) {
                if (!inc || !inc.src)
                    return;
                chain = chain.then(function () {
                    return loadViewerFile(inc.src).then(function (more) {
                        var extra = (more && more.korvaneViewer) || {};
                        Object.keys(extra).forEach(function (k) {
                            if (root[k] === undefined)
                                root[k] = extra[k];
                        });
                    }, function (e) { recordError('include', e); });
                });
            });
            return chain.then(function () { self.build(root); });
        }).catch(function (e) {
            recordError('loading ' + self.parameterFile, e);
            self.cannotShow();
        });
    };

    // Without its parameter file the page has nothing to draw: rather than
    // a blank page, it says why. Opened from disk, the browser refuses a
    // ".json" file to the page's scripts, and only a web server shows it.
    V.cannotShow = function () {
        if (this.built || !this.container)
            return;
        if (!this.root) {
            this.root = div(this.container, 'korva-viewer');
            this.root.style.cssText = 'position:relative;width:100%;height:100%;overflow:hidden;background:#000;';
        }
        var fromDisk = location.protocol === 'file:';
        this.failNote = this.note(fromDisk ? 'korva-disk-note' : 'korva-load-note',
                                  ownText(fromDisk ? NOT_FROM_DISK : NOT_LOADED), 'top:40%;');
        this.failNote.style.whiteSpace = 'normal';
        // Nothing lies under it to uncover: it stays.
        this.failNote.style.cursor = 'default';
        this.failNote.close = function () {};
        document.body.dataset.korvaViewerState = 'failed';
    };

    V.build = function (config) {
        var self = this;
        this.config = config;
        var node = config.node || {};
        this.root = div(this.container, 'korva-viewer');
        var settings = config.settings || {};
        this.root.style.cssText = 'position:relative;width:100%;height:100%;overflow:hidden;user-select:none;' +
            '-webkit-user-select:none;touch-action:none;outline:none;background:' +
            (settings.backgroundcolor || '#000') + ';';
        this.root.tabIndex = 0;
        this.panoLayer = div(this.root);
        this.panoLayer.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;overflow:hidden;';
        this.flareCanvas = document.createElement('canvas');
        this.flareCanvas.setAttribute('data-korva-flares', '0');
        this.flareCanvas.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none;';
        this.root.appendChild(this.flareCanvas);
        this.hotspotLayer = div(this.root);
        this.hotspotLayer.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;overflow:hidden;' +
            'pointer-events:none;';
        this.overlay = div(this.root);
        this.overlay.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none;';
        this.overlay.className = 'korva-overlay';
        var sheet = document.createElement('style');
        sheet.textContent = '.korva-overlay > *, .korva-overlay .korva-button { pointer-events: auto; }' +
            '.korva-menu div:hover { background: rgba(0,0,0,0.1); }';
        document.head.appendChild(sheet);

        (config.actions || []).forEach(function (a) {
            if (a && a.id) {
                var el = new Element(self, {id: a.id}, 'action');
                el.func = a.func;
                self.actions[a.id] = el;
            }
        });
        this.translations = config.translate || {};
        this.dataObjects = {};
        if (config.data && config.data.id)
            this.dataObjects[config.data.id] = config.data;
        this.control = new Element(this, config.control || {}, 'control');
        this.events = new Element(this, config.events || {}, 'events');
        this.setupAudio(config.audio, 'gAudio');
        this.setupGallery(config.gallery);
        this.setupLogo(config.logo);

        this.chooseRenderer();
        this.loadNode(node);

        (config.buttonBox || []).forEach(function (tb) { self.addToolbar(tb); });
        (config.button || []).forEach(function (b) { self.addElement(new Button(self, b, null)); });
        (config.orientation || []).forEach(function (c) { self.addElement(new Compass(self, c, null)); });
        if (config.contextmenu)
            this.setupMenu(config.contextmenu);

        this.bindInput();
        this.coverViewport();
        this.measureSafeArea();
        window.addEventListener('resize', function () { self.resized(); });
        document.addEventListener('visibilitychange', function () { self.fire('onvisibilitychange'); });

        // Every element exists before the first handler runs.
        Object.keys(this.elements).forEach(function (id) { self.initElement(self.elements[id]); });
        this.unnamed.forEach(function (el) { self.initElement(el); });
        this.fire('onuseswebgl', [this.webglAvailable]);
        this.fire('oninit');
        this.sceneChanged();
        // The elements that place themselves by the window's size (the
        // compass beside the bar) do so from the start.
        this.resized();
        this.built = true;
        if (node.autoplay && node.autoplay.status === 'on')
            this.startAutoPlay();
        this.noteOpenedFromDisk();
        this.render();
        this.tick();
        document.body.dataset.korvaViewerState = 'ready';
    };

    V.initElement = function (el) {
        if (el.kind === 'toolbar') {
            call(el.oninit, el, [], 'toolbar oninit');
            el.buttons.forEach(function (b) {
                call(b.oninit, b, [], (b.id || 'button') + ' oninit');
                b.refresh();
            });
            el.updateStyles();
        } else if (el.kind === 'map' || el.kind === 'gallery') {
            // The thumbnail strip shown at the start opens in its oninit.
            call(el.oninit, el, [], el.kind + ' oninit');
            el.updateStyles();
        } else if ((el.kind === 'button' || el.kind === 'compass') && !el.parentElement) {
            call(el.oninit, el, [], (el.id || 'button') + ' oninit');
            el.updateStyles();
        }
    };

    V.addElement = function (el) {
        if (el.id)
            this.elements[el.id] = el;
        else
            this.unnamed.push(el);
        if (el.dom && !el.dom.parentNode)
            this.overlay.appendChild(el.dom);
        if (el.dom)
            el.updateStyles();
        return el;
    };

    V.addToolbar = function (desc) {
        var self = this, tb = new Toolbar(this, desc);
        this.addElement(tb);
        tb.buttons.forEach(function (b) {
            if (b.id)
                self.elements[b.id] = b;
            else
                self.unnamed.push(b);
        });
        if (desc.mapElement && desc.mapElement.id) {
            var panel = new MapPanel(this, desc.mapElement);
            this.addElement(panel);
            this.mapPanel = panel;
            panel.load();
        }
        if (desc.galleryElement) {
            var strip = new GalleryStrip(this, desc.galleryElement);
            this.addElement(strip);
            if (this.galleryList)
                strip.fill(this.galleryList);
        }
        tb.updateStyles();
    };

    V.setupLogo = function (logo) {
        if (!logo || !logo.src)
            return;
        var a = document.createElement(logo.href ? 'a' : 'span');
        if (logo.href) {
            a.href = logo.href;
            a.target = logo.target || '_blank';
            a.rel = 'noopener';
        }
        var img = document.createElement('img');
        img.src = fileUrl(logo.src);
        img.alt = '';
        img.style.cssText = logo.style || '';
        // The title yields to the logo once its size is known.
        var self = this;
        img.addEventListener('load', function () { self.alignTexts(); });
        a.appendChild(img);
        a.style.cssText = 'position:absolute;right:8px;top:8px;text-align:right;';
        a.setAttribute('data-korva-id', 'logo');
        this.logo = a;
        this.overlay.appendChild(a);
    };

    V.setupAudio = function (desc, fallbackId) {
        if (!desc || !desc.src)
            return;
        var self = this, id = desc.id || fallbackId;
        var el = new Element(this, desc, 'audio');
        var audio = new Audio();
        audio.src = fileUrl(desc.src);
        audio.loop = !!desc.loop;
        audio.preload = 'auto';
        el.audio = audio;
        el.isPlaying = function () { return !audio.paused; };
        // A browser may refuse sound before the first gesture: it starts then.
        el.play = function () {
            var p = audio.play();
            if (p && p.catch)
                p.catch(function () { self.pendingAudio = el; });
        };
        el.pause = function () { audio.pause(); };
        audio.addEventListener('play', function () { self.fire('onstartaudio', [id]); });
        audio.addEventListener('pause', function () { self.fire('onstopaudio', [id]); });
        this.elements[id] = el;
        if (desc.autoplay)
            el.play();
    };

    V.setupGallery = function (entries) {
        if (!Array.isArray(entries) || !entries.length)
            return;
        var self = this, list = entries.slice();
        var current = 0;
        list.forEach(function (e, i) { if (e && e.href === self.parameterFile) current = i; });
        list.current = current;
        list.next = function () { return (list.current + 1) % list.length; };
        list.previous = function () { return (list.current + list.length - 1) % list.length; };
        list.set = function (i) {
            i = Math.floor(num(i, 0));
            if (i < 0 || i >= list.length || i === list.current)
                return;
            list.current = i;
            self.changeScene(list[i].href);
        };
        list.get = function (i) { return list[i]; };
        this.galleryList = list;
    };

    // The gallery's current entry is the scene shown, however it came (a
    // thumbnail, its buttons, a link hotspot, the map): "next" leads on from
    // it and its own thumbnail does nothing.
    V.followInGallery = function (href) {
        var list = this.galleryList;
        if (!list)
            return;
        function plain(name) { return String(name || '').split(/[?#]/)[0].replace(/^(\.\/)+/, ''); }
        for (var i = 0; i < list.length; ++i)
            if (list[i] && plain(list[i].href) === plain(href)) {
                list.current = i;
                return;
            }
    };

    // Shows the scene of another parameter file; a blend of the given
    // seconds fades the last scene's picture out over the new one.
    V.changeScene = function (href, blend) {
        var self = this;
        loadViewerFile(href).then(function (params) {
            var root = (params && params.korvaneViewer) || {};
            self.fire('onexit');
            var fading = num(blend, 0) > 0 ? self.keepPicture() : null;
            self.loadNode(root.node || {});
            self.followInGallery(href);
            self.endTransition();
            if (fading)
                self.transition = {phase: 'wait', layer: fading, duration: num(blend, 0) * 1000, since: self.now()};
            self.sceneChanged();
        }).catch(function (e) {
            self.endTransition();
            recordError('loading ' + href, e);
        });
    };

    // ---- Links and their transitions ----------------------------------------------------

    // A transition text: "zoomin,2;blend,2", kinds and seconds.
    function parseTransition(text) {
        var result = {zoomin: 0, blend: 0};
        String(text || '').split(';').forEach(function (part) {
            var m = /^\s*([a-z]+)\s*(?:,\s*([0-9.]+))?\s*$/i.exec(part);
            if (m && result[m[1].toLowerCase()] !== undefined)
                result[m[1].toLowerCase()] = Math.max(0, num(m[2], 1));
        });
        return result;
    }

    // The parameter file of a link the viewer can show in place: a
    // parameter file itself, or a page of the tour's gallery whose
    // parameter file has the page's base name.
    V.sceneFileOf = function (href) {
        var path = String(href).split(/[?#]/)[0];
        if (/\.(js|json|jsonp)$/i.test(path))
            return path;
        var base = /^(.*)\.html?$/i.exec(path);
        var list = this.galleryList || [];
        for (var i = 0; base && i < list.length; ++i) {
            var file = String((list[i] && list[i].href) || '');
            if (file.replace(/\.[A-Za-z]+$/, '') === base[1])
                return file;
        }
        return null;
    };

    // A link hotspot: in the same window a scene of the tour comes in place
    // after its transition (a zoom toward the hotspot, then a blend), any
    // other page after the zoom.
    V.followLink = function (hotspot, desc) {
        var self = this, target = desc.target || '_self', t = parseTransition(desc.transition);
        var inPlace = (target === '_self' || target === '') && this.sceneFileOf(desc.href);
        if (this.transition)
            return;
        function go() {
            if (inPlace) {
                self.changeScene(inPlace, t.blend);
            } else {
                self.endTransition();
                window.open(desc.href, target);
            }
        }
        if (t.zoomin > 0 && !this.flat && (inPlace || target === '_self' || target === '')) {
            this.transition = {phase: 'zoom', then: go};
            this.lock();
            this.stopAutoPlay();
            this.panTo(hotspot.pan, hotspot.tiltPos, Math.max(this.camera.minhfov, this.view.hfov / 3), t.zoomin, 0,
                       'easeInOutSine', true);
        } else {
            go();
        }
    };

    // The picture of the scene that goes, in a layer above the next one:
    // the WebGL frame copied, the CSS cube or mosaic moved there.
    V.keepPicture = function () {
        var layer = document.createElement('div');
        layer.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;overflow:hidden;' +
            'pointer-events:none;';
        layer.setAttribute('data-korva-transition', 'blend');
        if (this.glCube) {
            // Drawn again and copied at once: the canvas keeps no frame.
            if (this.flat)
                this.renderMosaic(this.size());
            else
                this.glCube.render(this.size(), this);
            var copy = document.createElement('canvas');
            copy.width = this.glCube.canvas.width;
            copy.height = this.glCube.canvas.height;
            copy.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;';
            copy.getContext('2d').drawImage(this.glCube.canvas, 0, 0);
            layer.appendChild(copy);
        } else {
            while (this.panoLayer.firstChild)
                layer.appendChild(this.panoLayer.firstChild);
        }
        this.root.insertBefore(layer, this.hotspotLayer);
        return layer;
    };

    // Runs on every frame while a transition lasts: the zoom ends in the
    // scene change; the blend waits (a few seconds at most) until the new
    // scene has something to show, then fades the old picture out.
    V.stepTransition = function (now) {
        var t = this.transition;
        if (t.phase === 'zoom') {
            if (!this.panAnimation) {
                t.phase = 'load';
                t.then();
            }
            return;
        }
        if (t.phase === 'wait') {
            var shown = !this.glCube || this.glCube.complete(this.flat) || this.glCube.previewShown(this.flat);
            if (!shown && now - t.since < 3000)
                return;
            t.phase = 'blend';
            t.start = now;
        }
        if (t.phase === 'blend') {
            var f = t.duration > 0 ? clamp((now - t.start) / t.duration, 0, 1) : 1;
            t.progress = f;
            t.layer.style.opacity = String(1 - f);
            if (f >= 1)
                this.endTransition();
        }
    };

    V.endTransition = function () {
        var t = this.transition;
        this.transition = null;
        if (t && t.layer && t.layer.parentNode)
            t.layer.parentNode.removeChild(t.layer);
    };

    V.setupMenu = function (desc) {
        var self = this;
        var menu = new Element(this, desc, 'menu');
        menu.items = (desc.items || []).map(function (item) {
            var el = new Element(self, item, 'menuitem');
            call(el.oninit, el, [], 'menu item oninit');
            return el;
        });
        menu.getItem = function (id) {
            for (var i = 0; i < menu.items.length; ++i)
                if (menu.items[i].id === id)
                    return menu.items[i];
            return null;
        };
        menu.dom = div(null, 'korva-menu');
        menu.dom.setAttribute('data-korva-id', desc.id || 'menu');
        menu.dom.style.cssText = 'position:absolute;display:none;min-width:160px;padding:4px 0;font:13px sans-serif;' +
            'color:#000;background:#fff;text-align:left;' + (desc.style || '');
        // Hidden entries leave no separators side by side or at the ends.
        menu.update = function () {
            menu.dom.innerHTML = '';
            var shown = menu.items.filter(function (item) { return item.visible !== false; });
            shown = shown.filter(function (item, i) {
                if (item.caption !== '-')
                    return true;
                var before = shown.slice(0, i).filter(function (o) { return o.caption !== '-'; }).length;
                return before > 0 && i + 1 < shown.length && shown[i + 1].caption !== '-' &&
                    shown.slice(i + 1).some(function (o) { return o.caption !== '-'; });
            });
            shown.forEach(function (item) {
                var row = div(menu.dom);
                if (item.caption === '-') {
                    row.style.cssText = 'height:1px;margin:4px 0;background:rgba(0,0,0,0.25);';
                    return;
                }
                row.textContent = decodeEntities(item.caption || '');
                row.style.cssText = 'padding:4px 16px;cursor:pointer;white-space:nowrap;';
                row.addEventListener('click', function (e) {
                    e.stopPropagation();
                    menu.hide();
                    call(item.onclick, item, [], 'menu item onclick');
                });
            });
        };
        menu.show = function (x, y) {
            call(menu.onshow, menu, [], 'menu onshow');
            menu.update();
            menu.dom.style.display = '';
            var box = self.size();
            menu.dom.style.left = Math.min(x, Math.max(0, box.w - menu.dom.offsetWidth)) + 'px';
            menu.dom.style.top = Math.min(y, Math.max(0, box.h - menu.dom.offsetHeight)) + 'px';
        };
        menu.hide = function () { menu.dom.style.display = 'none'; };
        menu.dom.addEventListener('pointerdown', function (e) { e.stopPropagation(); });
        this.overlay.appendChild(menu.dom);
        this.menu = menu;
        this.elements[desc.id || 'menu'] = menu;
        this.root.addEventListener('contextmenu', function (e) {
            e.preventDefault();
            var r = self.root.getBoundingClientRect();
            menu.show(e.clientX - r.left, e.clientY - r.top);
        });
    };

    // ---- Scenes -------------------------------------------------------------------------

    V.loadNode = function (node) {
        var self = this;
        this.node = node;
        this.sceneStart = this.now();
        var cam = node.camera || {};
        this.camera = {minpan: num(cam.minpan, 0), maxpan: num(cam.maxpan, 360), mintilt: num(cam.mintilt, -90),
                       maxtilt: num(cam.maxtilt, 90), minhfov: num(cam.minhfov, 5), maxhfov: num(cam.maxhfov, 140)};
        // The last scene's own data goes with it.
        if (this.nodeDataId)
            delete this.dataObjects[this.nodeDataId];
        this.nodeDataId = node.data && node.data.id;
        if (this.nodeDataId)
            this.dataObjects[this.nodeDataId] = node.data;
        var image = node.image || {};
        this.image = image;
        this.flat = image.projection === 'planar';
        var view = node.view || {};
        if (this.flat) {
            this.flatView = null; // fitted on the first render
        } else {
            this.view = {pan: num(view.pan, 0), tilt: num(view.tilt, 0), hfov: num(view.hfov, 90)};
        }
        this.panoLayer.innerHTML = '';
        this.cube = null;
        this.mosaic = null;
        this.levelShown = -1;
        if (this.glCube) {
            this.panoLayer.appendChild(this.glCube.canvas);
            this.glCube.setImage(image);
        }
        // The scene's own text boxes, hotspots and audio replace the last scene's.
        (this.sceneElements || []).forEach(function (el) {
            if (el.dom && el.dom.parentNode)
                el.dom.parentNode.removeChild(el.dom);
            if (el.id && self.elements[el.id] === el)
                delete self.elements[el.id];
        });
        this.sceneElements = [];
        if (this.elements.lAudio) {
            this.elements.lAudio.pause();
            delete this.elements.lAudio;
        }
        this.setupAudio(node.audio, 'lAudio');
        (node.textbox || []).forEach(function (t) {
            var box = new TextBox(self, t);
            self.addElement(box);
            self.sceneElements.push(box);
        });
        this.hotspotsVisible = !node.hotspots || node.hotspots.visible !== false;
        this.hotspotLayer.innerHTML = '';
        this.hotspotList = (node.hotspot || []).map(function (h, i) { return self.makeHotspot(h, i); });
        this.clampView();
        this.dirty = true;
        // The first scene starts playing once the buttons exist (build).
        if (this.built && !this.held && (this.playing || (node.autoplay && node.autoplay.status === 'on')))
            this.startAutoPlay();
    };

    // The lowest edge of the open panels at the top of the screen (the
    // thumbnail strip, the map), 0 when none is open there.
    V.topBand = function () {
        var band = 0;
        [this.elements.thumbnailGallery, this.mapPanel].forEach(function (el) {
            if (!el || !el.visible || el.failed || !el.dom || !el.dom.parentNode ||
                String(el.align || 'lefttop').indexOf('bottom') >= 0)
                return;
            var h = el.dom.offsetHeight;
            if (h > 0)
                band = Math.max(band, el.dom.offsetTop + h);
        });
        return band;
    };
    // The height of the open panel at the bottom of the screen (below the
    // controls), 0 when none is open there.
    V.bottomBand = function () {
        var band = 0;
        [this.elements.thumbnailGallery, this.mapPanel].forEach(function (el) {
            if (!el || !el.visible || el.failed || !el.dom || !el.dom.parentNode ||
                String(el.align || 'lefttop').indexOf('bottom') < 0)
                return;
            band = Math.max(band, el.dom.offsetHeight);
        });
        return band;
    };
    // The controls at the top and bottom edges outside the toolbar, and
    // the toolbar, placed again when a panel opens, closes or grows.
    V.alignEdges = function () {
        var self = this;
        Object.keys(this.elements).map(function (k) { return self.elements[k]; }).concat(this.unnamed || [])
            .forEach(function (el) {
                if (el && el.dom && !el.parentElement && el.dom.parentNode &&
                    (el.kind === 'toolbar' || el.kind === 'button' || el.kind === 'compass') &&
                    /top|bottom/.test(String(el.align || '')))
                    el.updateAlign();
            });
    };
    // What shares the screen's edges with a text at the top: the logo and
    // every shown button, toolbar and compass outside a toolbar.
    V.edgeNeighbours = function () {
        var list = this.logo ? [this.logo] : [];
        Object.keys(this.elements).map(function (k) { return this.elements[k]; }, this).concat(this.unnamed || [])
            .forEach(function (el) {
                if (el && el.dom && el.visible && !el.parentElement && el.dom.offsetParent !== null &&
                    (el.kind === 'button' || el.kind === 'toolbar' || el.kind === 'compass'))
                    list.push(el.dom);
            });
        return list;
    };
    V.alignTexts = function () {
        if (this._aligningTexts)
            return;
        this._aligningTexts = true;
        this.alignEdges();
        (this.sceneElements || []).concat(this.unnamed || []).forEach(function (el) {
            if (el && el.kind === 'textbox' && !el.parentElement && el.dom && el.dom.parentNode)
                el.updateAlign();
        });
        this.placeLogo();
        this.placeNotes();
        this._aligningTexts = false;
    };

    V.sceneChanged = function () {
        var self = this;
        this.fire('onscenechanged');
        var all = Object.keys(this.elements).map(function (k) { return self.elements[k]; }).concat(this.unnamed);
        all.forEach(function (el) {
            if (el && el.kind !== 'events' && typeof el.onscenechanged === 'function')
                call(el.onscenechanged, el, [], (el.id || 'element') + ' onscenechanged');
        });
        var strip = this.elements.thumbnailGallery;
        if (strip && this.galleryList)
            strip.fill(this.galleryList);
        if (this.mapPanel)
            this.mapPanel.showPlaces();
    };

    V.makeHotspot = function (desc, index) {
        var self = this, el = new Element(this, desc, 'hotspot');
        var pos = String(desc.position || '0,0').split(',');
        el.pan = num(pos[0], 0);
        el.tiltPos = num(pos[1], 0);
        var opacity = String(desc.opacity || '1;1').split(';');
        var scale = String(desc.bitmapscale || '1;1').split(';');
        el.opacityNormal = num(opacity[0], 1);
        el.opacityHover = num(opacity[1], el.opacityNormal);
        el.scaleNormal = num(scale[0], 1);
        el.scaleHover = num(scale[1], el.scaleNormal);
        var anchor = desc.anchor ? String(desc.anchor).split(',') : null;
        el.dom = div(this.hotspotLayer, 'korva-hotspot');
        el.dom.setAttribute('data-korva-id', 'hotspot' + index);
        el.dom.style.cssText = 'position:absolute;left:0;top:0;pointer-events:auto;cursor:pointer;' +
            'transition:opacity 0.2s;opacity:' + el.opacityNormal + ';';
        var img;
        var anim = desc.animation;
        if (anim && num(anim.frames, 1) > 1) {
            img = div(el.dom);
            img.style.cssText = 'width:' + num(anim.width, 32) + 'px;height:' + num(anim.height, 32) + 'px;' +
                'background-image:url("' + fileUrl(desc.bitmap).replace(/"/g, '%22') + '");' +
                'background-repeat:no-repeat;';
            el.animation = anim;
        } else {
            img = document.createElement('img');
            img.src = fileUrl(desc.bitmap || '');
            img.alt = '';
            img.draggable = false;
            img.onerror = function () { img.style.visibility = 'hidden'; };
            el.dom.appendChild(img);
        }
        el.img = img;
        // An embedded bitmap is mapped once it has its size.
        img.addEventListener('load', function () { self.dirty = true; });
        // The anchor is the image point that sits on the position; the middle by default.
        el.place = function (x, y) {
            var w = img.offsetWidth || 0, h = img.offsetHeight || 0;
            var ax = anchor ? num(anchor[0], w / 2) : w / 2, ay = anchor ? num(anchor[1], h / 2) : h / 2;
            var s = el._hover ? el.scaleHover : el.scaleNormal;
            el.dom.style.transformOrigin = ax + 'px ' + ay + 'px';
            el.dom.style.transform = 'translate(' + (x - ax) + 'px,' + (y - ay) + 'px) scale(' + s + ')' +
                (desc.rotate ? ' rotate(' + num(desc.rotate, 0) + 'deg)' : '');
        };
        if (desc.textbox) {
            var caption = div(el.dom);
            caption.textContent = String(desc.textbox.text || '');
            caption.style.cssText = 'position:absolute;left:50%;bottom:100%;transform:translateX(-50%);' +
                'white-space:nowrap;' + (desc.textbox.style || '');
        }
        el.dom.addEventListener('mouseenter', function () {
            el._hover = true;
            el.dom.style.opacity = el.opacityHover;
            self.dirty = true;
        });
        el.dom.addEventListener('mouseleave', function () {
            el._hover = false;
            el.dom.style.opacity = el.opacityNormal;
            self.dirty = true;
        });
        el.dom.addEventListener('pointerdown', function (e) { e.stopPropagation(); });
        el.dom.addEventListener('click', function (e) {
            e.stopPropagation();
            if (typeof el.onclick === 'function') {
                call(el.onclick, el, [], 'hotspot onclick');
            } else if (desc.href && !/^javascript:/i.test(desc.href)) {
                self.followLink(el, desc);
            }
        });
        return el;
    };

    // ---- Views --------------------------------------------------------------------------

    V.size = function () {
        var r = this.root;
        return {w: r ? r.clientWidth : 0, h: r ? r.clientHeight : 0};
    };

    V.fullPan = function () { return this.camera.maxpan - this.camera.minpan >= 359.99; };

    V.verticalFov = function (hfov) {
        var box = this.size(), aspect = box.w > 0 ? box.h / box.w : 0.625;
        return 2 * Math.atan(Math.tan(hfov * DEG / 2) * aspect) / DEG;
    };

    V.clampView = function () {
        if (this.flat) {
            // The zoom image keeps to its limits as soon as it moves, not
            // only when it is next drawn.
            var box = this.root ? this.size() : {w: 0, h: 0};
            if (this.flatView && box.w > 0 && box.h > 0)
                this.fitFlatView(box);
            return;
        }
        var c = this.camera, v = this.view;
        // A fisheye view may open wider than the rectilinear one, and look
        // past the poles of a full sphere.
        var e = this.glCube ? this.fisheye : 0, wide = e > 0 && this.fullEquirectangular();
        v.hfov = clamp(num(v.hfov, 90), c.minhfov, e > 0 ? Math.max(c.maxhfov, c.maxhfov + (160 - c.maxhfov) * e) :
                                                            c.maxhfov);
        if (!this.fullPan() && c.maxpan - c.minpan < v.hfov)
            v.hfov = Math.max(c.minhfov, c.maxpan - c.minpan);
        var vf = this.verticalFov(v.hfov);
        if (c.maxtilt - c.mintilt < vf && vf > 0)
            v.hfov = clamp(v.hfov * (c.maxtilt - c.mintilt) / vf, c.minhfov, v.hfov), vf = this.verticalFov(v.hfov);
        var lo = wide ? -90 : c.mintilt + vf / 2, hi = wide ? 90 : c.maxtilt - vf / 2;
        v.tilt = lo <= hi ? clamp(num(v.tilt, 0), lo, hi) : (c.mintilt + c.maxtilt) / 2;
        if (this.fullPan()) {
            v.pan = ((num(v.pan, 0) % 360) + 360) % 360;
        } else {
            var plo = c.minpan + v.hfov / 2, phi = c.maxpan - v.hfov / 2;
            v.pan = plo <= phi ? clamp(num(v.pan, 0), plo, phi) : (c.minpan + c.maxpan) / 2;
        }
    };

    V.focal = function () {
        return this.size().w / 2 / Math.tan(this.view.hfov * DEG / 2);
    };

    V.render = function () {
        if (!this.root)
            return;
        var box = this.size();
        if (box.w <= 0 || box.h <= 0)
            return;
        if (this.flat)
            this.renderMosaic(box); // by WebGL where the viewer has it
        else if (this.glCube && !(this.vr && this.vr.mode === 'xr')) // a session draws its own frames
            this.glCube.render(box, this);
        else if (!this.glCube)
            this.renderCube(box);
        this.reportTiles();
        this.renderFlares(box);
        this.renderHotspots(box);
        if (this.mapPanel)
            this.mapPanel.turnRadar();
        var compassList = Object.keys(this.elements).map(function (k) { return this.elements[k]; }, this)
            .concat(this.unnamed).filter(function (el) { return el.kind === 'compass'; });
        compassList.forEach(function (c) { c.turn(); });
        this.dirty = false;
    };

    function tileSource(pattern, row, column, base) {
        function pad(n, zeros) {
            var s = String(n);
            while (s.length < zeros + 1)
                s = '0' + s;
            return s;
        }
        var text = String(pattern).replace(/%(0*)y(.*)%(0*)x(\.[A-Za-z]+)$/, function (all, zy, mid, zx, ext) {
            return pad(row + base, zy.length) + mid + pad(column + base, zx.length) + ext;
        });
        return fileUrl(text);
    }

    // Whether a face's tile was written: a partial panorama's export lists
    // under "tiles" the [row, column] numbers (from baseindex) of the tiles
    // it wrote; a face without that list has every tile.
    function tileWritten(face, row, column, base) {
        var list = face && face.tiles;
        if (!Array.isArray(list))
            return true;
        if (!face.written) {
            var set = {};
            list.forEach(function (t) { if (Array.isArray(t)) set[t[0] + ',' + t[1]] = true; });
            Object.defineProperty(face, 'written', {value: set});
        }
        return !!face.written[(row + base) + ',' + (column + base)];
    }

    var FACES = [
        {key: 'front', transform: ''},
        {key: 'right', transform: 'rotateY(-90deg) '},
        {key: 'back', transform: 'rotateY(180deg) '},
        {key: 'left', transform: 'rotateY(90deg) '},
        {key: 'up', transform: 'rotateX(-90deg) '},
        {key: 'down', transform: 'rotateX(90deg) '}
    ];

    // The level whose edge (or width) first covers the screen's need; the
    // largest when none does.
    function chooseLevel(levels, need, sizeOf) {
        var best = 0;
        for (var i = 0; i < levels.length; ++i)
            if (sizeOf(levels[i]) >= need)
                best = i;
        return best;
    }

    // Each face has a 3D context of its own: seen from inside the cube no
    // face hides another, and a context that holds touching faces makes the
    // browser split them against each other, which leaves parts of a face
    // unpainted in oblique views.
    V.renderCube = function (box) {
        var levels = this.image.bitmap || [];
        var f = this.focal(), ratio = window.devicePixelRatio || 1;
        if (!this.cube) {
            this.cube = div(this.panoLayer);
            this.cube.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;overflow:hidden;';
            this.faceScenes = [];
        }
        if (levels.length) {
            var level = chooseLevel(levels, 2 * f * ratio, function (l) { return num(l.width, 0); });
            if (level !== this.levelShown)
                this.buildCube(levels[level]);
        }
        // The cube is scaled to the size it shows at, so that each face is
        // drawn at about its screen resolution.
        var edge = levels.length ? num(levels[Math.max(0, this.levelShown)].width, 0) : 0;
        var k = edge > 0 ? 2 * f / edge : 1;
        var transform = 'translateZ(' + f + 'px) rotateX(' + (-this.view.tilt) + 'deg) rotateY(' + this.view.pan +
            'deg) scale3d(' + k + ',' + k + ',' + k + ')';
        // Each face reaches a screen pixel past its edges (at the scale of its
        // middle), so that the background never shows where two faces meet,
        // however small the level's pixels are drawn.
        var grow = 1 + 1 / f;
        this.faceScenes.forEach(function (scene) {
            scene.parentNode.style.perspective = f + 'px';
            scene.style.transform = transform;
            var face = scene.firstChild;
            if (face && face.korvaGrow !== grow) {
                face.korvaGrow = grow;
                face.style.transform = face.korvaPlace + 'scale(' + grow + ')';
            }
        });
    };

    V.buildCube = function (level) {
        var self = this, edge = num(level.width, 0), tile = num(level.tilesize, edge);
        var base = num(this.image.baseindex, 1);
        this.cube.innerHTML = '';
        this.faceScenes = [];
        this.levelShown = (this.image.bitmap || []).indexOf(level);
        if (edge <= 0 || tile <= 0)
            return;
        var n = Math.ceil(edge / tile), arrived = this.tileArrived();
        FACES.forEach(function (face) {
            var src = level[face.key] && level[face.key].src;
            if (!src)
                return;
            var context = div(self.cube);
            context.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;';
            var scene = div(context);
            scene.style.cssText = 'position:absolute;left:50%;top:50%;width:0;height:0;transform-style:preserve-3d;';
            self.faceScenes.push(scene);
            var d = div(scene);
            d.setAttribute('data-korva-face', face.key);
            d.style.cssText = 'position:absolute;left:' + (-edge / 2) + 'px;top:' + (-edge / 2) + 'px;width:' + edge +
                'px;height:' + edge + 'px;backface-visibility:hidden;';
            // Where the face sits on the cube; renderCube adds its growth.
            d.korvaPlace = face.transform + 'translateZ(' + (-edge / 2) + 'px) ';
            self.previewBehind(d, face.key);
            for (var r = 0; r < n; ++r)
                for (var c = 0; c < n; ++c) {
                    if (!tileWritten(level[face.key], r, c, base))
                        continue;
                    var img = document.createElement('img');
                    var w = tileExtent(tile, edge, c), h = tileExtent(tile, edge, r);
                    img.style.cssText = 'position:absolute;left:' + (c * tile) + 'px;top:' + (r * tile) + 'px;width:' +
                        w + 'px;height:' + h + 'px;';
                    img.draggable = false;
                    img.alt = '';
                    img.onload = arrived.loaded;
                    img.onerror = arrived.failed;
                    img.src = tileSource(src, r, c, base);
                    d.appendChild(img);
                }
        });
    };
    function hideImage() { this.style.visibility = 'hidden'; }
    // The preview image under a face (its part of the strip) or under the
    // mosaic (whole), seen until the tiles cover it.
    V.previewBehind = function (element, face) {
        var src = this.image.preview && this.image.preview.src;
        if (!src)
            return;
        var s = element.style, index = face ? PREVIEW_FACES.indexOf(face) : -1;
        s.backgroundImage = 'url("' + fileUrl(src).replace(/"/g, '%22') + '")';
        s.backgroundRepeat = 'no-repeat';
        s.backgroundSize = index >= 0 ? '600% 100%' : '100% 100%';
        s.backgroundPosition = index >= 0 ? (index * 20) + '% 0' : '0 0';
    };
    // A tile's width (or height) on the page: it reaches a pixel into the
    // next tile, which covers the overlap, so that no seam shows at scales
    // that put tile edges between screen pixels.
    function tileExtent(tile, size, index) {
        var extent = Math.min(tile, size - index * tile);
        return (index + 1) * tile < size ? extent + 1 : extent;
    }

    // The zoom image: fitted into the window at first; "x", "y" its middle
    // (0 to 1), "zoom" screen pixels per pixel of the full image.
    // The zoom image's view kept inside its limits (fitted at least, its
    // middle where the image covers the window): on every step, so that a
    // view moved between two drawn frames is already back in its limits.
    V.fitFlatView = function (box) {
        var levels = this.image.bitmap || [];
        if (!levels.length)
            return false;
        var full = levels[0], w0 = num(full.width, 1), h0 = num(full.height, 1);
        var fit = Math.min(box.w / w0, box.h / h0);
        if (!this.flatView)
            this.flatView = {x: 0.5, y: 0.5, zoom: fit, fit: fit};
        var v = this.flatView;
        v.fit = fit;
        v.zoom = clamp(v.zoom, fit, Math.max(fit, 2));
        var shownW = w0 * v.zoom, shownH = h0 * v.zoom;
        v.x = shownW <= box.w ? 0.5 : clamp(v.x, box.w / 2 / shownW, 1 - box.w / 2 / shownW);
        v.y = shownH <= box.h ? 0.5 : clamp(v.y, box.h / 2 / shownH, 1 - box.h / 2 / shownH);
        return true;
    };

    V.renderMosaic = function (box) {
        if (!this.fitFlatView(box))
            return;
        var levels = this.image.bitmap || [], v = this.flatView;
        var shownW = num(levels[0].width, 1) * v.zoom, shownH = num(levels[0].height, 1) * v.zoom;
        var ratio = window.devicePixelRatio || 1;
        var level = chooseLevel(levels, shownW * ratio, function (l) { return num(l.width, 0); });
        if (this.glCube) {
            this.glCube.renderFlat(box, level, box.w / 2 - v.x * shownW, box.h / 2 - v.y * shownH, shownW, shownH);
            return;
        }
        if (!this.mosaic) {
            this.mosaic = div(this.panoLayer);
            this.mosaic.style.cssText = 'position:absolute;left:0;top:0;transform-origin:0 0;';
        }
        if (level !== this.levelShown)
            this.buildMosaic(levels[level]);
        var lw = num(levels[level].width, 1), s = shownW / lw;
        var left = box.w / 2 - v.x * shownW, top = box.h / 2 - v.y * shownH;
        this.mosaic.style.transform = 'translate(' + left + 'px,' + top + 'px) scale(' + s + ')';
    };

    V.buildMosaic = function (level) {
        var w = num(level.width, 0), h = num(level.height, 0), tile = num(level.tilesize, Math.max(w, h));
        var base = num(this.image.baseindex, 1);
        this.mosaic.innerHTML = '';
        this.levelShown = (this.image.bitmap || []).indexOf(level);
        if (w <= 0 || h <= 0 || tile <= 0)
            return;
        this.mosaic.style.width = w + 'px';
        this.mosaic.style.height = h + 'px';
        this.previewBehind(this.mosaic, null);
        var arrived = this.tileArrived();
        for (var r = 0; r * tile < h; ++r)
            for (var c = 0; c * tile < w; ++c) {
                var img = document.createElement('img');
                img.style.cssText = 'position:absolute;left:' + (c * tile) + 'px;top:' + (r * tile) + 'px;width:' +
                    tileExtent(tile, w, c) + 'px;height:' + tileExtent(tile, h, r) + 'px;';
                img.draggable = false;
                img.alt = '';
                img.onload = arrived.loaded;
                img.onerror = arrived.failed;
                img.src = tileSource(level.src, r, c, base);
                this.mosaic.appendChild(img);
            }
    };

    // ---- WebGL cube ---------------------------------------------------------------------

    // Cube pyramids drawn by casting each screen pixel's ray into a cube
    // map, which lets the projection run from rectilinear through fisheye
    // to stereographic (the little planet). Screen points lie on the plane
    // z = 1 + d seen from (0, 0, -d) inside the unit sphere: d 0 is the
    // rectilinear view, d 1 the stereographic one. The cube's world axes
    // are x to pan 90, y up and z to the front face's middle, the way the
    // cube map's faces lie, so that tiles go in unturned.
    var GL_VERTEX = 'attribute vec2 aPos; uniform vec2 uExtent; uniform vec2 uShift; varying vec2 vScreen;' +
        'void main() { vScreen = vec2(aPos.x * uExtent.x + uShift.x, -(aPos.y * uExtent.y + uShift.y));' +
        ' gl_Position = vec4(aPos, 0.0, 1.0); }';
    var GL_FRAGMENT =
        '#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n' +
        'varying vec2 vScreen; uniform float uD; uniform mat3 uTurn; uniform vec3 uBackground;' +
        'uniform samplerCube uPreview; uniform samplerCube uCoarse; uniform samplerCube uFine;' +
        'void main() {' +
        '  vec3 v = vec3(vScreen, 1.0 + uD); float vv = dot(v, v), b = uD * (1.0 + uD);' +
        '  float t = (b + sqrt(b * b + vv * (1.0 - uD * uD))) / vv;' +
        '  vec3 dir = uTurn * (vec3(0.0, 0.0, -uD) + t * v);' +
        '  vec4 p = textureCube(uPreview, dir); vec3 c = mix(uBackground, p.rgb, p.a);' +
        '  vec4 k = textureCube(uCoarse, dir); c = mix(c, k.rgb, k.a);' +
        '  vec4 f = textureCube(uFine, dir); gl_FragColor = vec4(mix(c, f.rgb, f.a), 1.0);' +
        '}';
    // The cube map's targets, counted from TEXTURE_CUBE_MAP_POSITIVE_X, of each face key.
    var GL_FACES = {right: 0, left: 1, up: 2, down: 3, front: 4, back: 5};
    // The preview strip's 200-pixel faces, left to right.
    var PREVIEW_FACES = ['left', 'front', 'right', 'back', 'up', 'down'];
    // The largest face edge held, against the memory of six faces.
    var GL_MAX_EDGE = 4096;

    function compileProgram(gl, vertex, fragment) {
        function shader(type, text) {
            var s = gl.createShader(type);
            gl.shaderSource(s, text);
            gl.compileShader(s);
            if (!gl.getShaderParameter(s, gl.COMPILE_STATUS))
                throw new Error('shader: ' + gl.getShaderInfoLog(s));
            return s;
        }
        var p = gl.createProgram();
        gl.attachShader(p, shader(gl.VERTEX_SHADER, vertex));
        gl.attachShader(p, shader(gl.FRAGMENT_SHADER, fragment));
        gl.linkProgram(p);
        if (!gl.getProgramParameter(p, gl.LINK_STATUS))
            throw new Error('program: ' + gl.getProgramInfoLog(p));
        return p;
    }

    // The levels of a scene's image held as textures: `fine` the one the view
    // asks for, `coarse` the one drawn under it while its tiles come.
    function levelSet() {
        return {byIndex: {}, fine: null, coarse: null};
    }

    // Makes level `index` the set's fine one, loading it unless it is held:
    // while it comes the last level that came whole (else the one under the
    // level asked for before) stays under it; every other is given up.
    function askForLevel(set, index, drop, load) {
        if (set.fine && set.fine.index === index)
            return;
        var keep = set.fine && set.fine.done ? set.fine : set.coarse;
        Object.keys(set.byIndex).forEach(function (k) {
            var l = set.byIndex[k];
            if (l !== keep && l.index !== index) {
                drop(l);
                delete set.byIndex[k];
            }
        });
        set.coarse = keep;
        set.fine = set.byIndex[index] || (set.byIndex[index] = load(index));
    }

    // Gives up every level of the set (the set is for the caller to renew).
    function dropLevels(set, drop) {
        Object.keys(set.byIndex).forEach(function (k) { drop(set.byIndex[k]); });
    }

    // Linear filtering without wrapping for the texture bound at `target`.
    function filterLinearClamped(gl, target) {
        gl.texParameteri(target, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
        gl.texParameteri(target, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
        gl.texParameteri(target, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
        gl.texParameteri(target, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    }

    // The colour of the page's background as three fractions.
    function backgroundColour(text) {
        var probe = document.createElement('div');
        probe.style.color = text || '#000';
        document.body.appendChild(probe);
        var m = /(\d+)\D+(\d+)\D+(\d+)/.exec(getComputedStyle(probe).color || '');
        probe.parentNode.removeChild(probe);
        return m ? [m[1] / 255, m[2] / 255, m[3] / 255] : [0, 0, 0];
    }

    // Without a context (gl) where the browser has no WebGL; a renderer
    // fails over to the CSS cube itself (a lost context, tiles the browser
    // will not upload).
    function GlCube(viewer) {
        var canvas = document.createElement('canvas');
        var attributes = {alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: false};
        var gl = null;
        try {
            gl = canvas.getContext('webgl', attributes) || canvas.getContext('experimental-webgl', attributes);
        } catch (e) {
            gl = null;
        }
        this.gl = gl;
        if (!gl)
            return;
        this.viewer = viewer;
        this.canvas = canvas;
        canvas.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;display:block;';
        canvas.setAttribute('data-korva-renderer', 'webgl');
        this.program = compileProgram(gl, GL_VERTEX, GL_FRAGMENT);
        this.maxEdge = Math.min(GL_MAX_EDGE, gl.getParameter(gl.MAX_CUBE_MAP_TEXTURE_SIZE) || 1024);
        var quad = this.buffer = gl.createBuffer();
        gl.bindBuffer(gl.ARRAY_BUFFER, quad);
        gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
        this.uniforms = {};
        var self = this;
        ['uExtent', 'uShift', 'uD', 'uTurn', 'uBackground', 'uPreview', 'uCoarse', 'uFine'].forEach(function (name) {
            self.uniforms[name] = gl.getUniformLocation(self.program, name);
        });
        this.aPos = gl.getAttribLocation(this.program, 'aPos');
        this.empty = this.cubeTexture(1);
        this.background = backgroundColour((viewer.config.settings || {}).backgroundcolor);
        this.cubeLevels = levelSet();
        this.preview = null;
        canvas.addEventListener('webglcontextlost', function (e) {
            e.preventDefault();
            self.fail(new Error('the WebGL context was lost'));
        });
    }
    var G = GlCube.prototype;

    // A cube texture of the given edge, every face transparent.
    G.cubeTexture = function (edge) {
        var gl = this.gl, tex = gl.createTexture();
        gl.bindTexture(gl.TEXTURE_CUBE_MAP, tex);
        for (var i = 0; i < 6; ++i)
            gl.texImage2D(gl.TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, gl.RGBA, edge, edge, 0, gl.RGBA, gl.UNSIGNED_BYTE,
                          null);
        filterLinearClamped(gl, gl.TEXTURE_CUBE_MAP);
        return tex;
    };

    // Puts an image (or a canvas) into one face at x, y; a browser that
    // refuses the pixels (a page opened from disk) makes the viewer go
    // back to the CSS cube.
    G.upload = function (tex, face, x, y, source) {
        var gl = this.gl;
        gl.bindTexture(gl.TEXTURE_CUBE_MAP, tex);
        gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
        try {
            gl.texSubImage2D(gl.TEXTURE_CUBE_MAP_POSITIVE_X + GL_FACES[face], 0, x, y, gl.RGBA, gl.UNSIGNED_BYTE,
                             source);
        } catch (e) {
            this.fail(e);
            return false;
        }
        this.viewer.dirty = true;
        return true;
    };

    G.fail = function (error) {
        if (this.failed)
            return;
        this.failed = true;
        recordRendererChange(this.viewer, error);
        this.viewer.useCssCube();
    };

    // A new scene: its preview strip at once, its levels as the view needs them.
    G.setImage = function (image) {
        var self = this;
        this.dropFlat();
        this.dropCube();
        if (image && image.projection === 'planar') {
            this.image = image;
            this.setFlatImage(image);
            return;
        }
        this.image = image || {};
        var src = this.image.preview && this.image.preview.src;
        if (!src)
            return;
        var preview = {tex: this.cubeTexture(200), loaded: false};
        this.preview = preview;
        var img = new Image();
        img.onload = function () {
            if (self.preview !== preview || img.naturalWidth < 1200 || img.naturalHeight < 200)
                return;
            var slice = document.createElement('canvas');
            slice.width = slice.height = 200;
            var g = slice.getContext('2d');
            PREVIEW_FACES.forEach(function (face, i) {
                g.clearRect(0, 0, 200, 200);
                g.drawImage(img, i * 200, 0, 200, 200, 0, 0, 200, 200);
                self.upload(preview.tex, face, 0, 0, slice);
            });
            preview.loaded = true;
        };
        img.src = fileUrl(src);
    };

    G.dropLevel = function (level) {
        if (!level || level.dropped)
            return;
        level.dropped = true;
        this.gl.deleteTexture(level.tex);
    };

    // Every level and the preview strip of the cube given up.
    G.dropCube = function () {
        dropLevels(this.cubeLevels, this.dropLevel.bind(this));
        this.cubeLevels = levelSet();
        if (this.preview)
            this.gl.deleteTexture(this.preview.tex);
        this.preview = null;
    };

    // Loads every tile of a level into a cube texture of its own; the level
    // counts its tiles so that it can be told complete.
    G.loadLevel = function (index) {
        var self = this, desc = (this.image.bitmap || [])[index];
        var edge = num(desc.width, 0), tile = num(desc.tilesize, edge), base = num(this.image.baseindex, 1);
        var level = {index: index, edge: edge, tex: this.cubeTexture(edge), pending: 0, done: false};
        var n = tile > 0 ? Math.ceil(edge / tile) : 0;
        Object.keys(GL_FACES).forEach(function (face) {
            var src = desc[face] && desc[face].src;
            if (!src)
                return;
            for (var r = 0; r < n; ++r)
                for (var c = 0; c < n; ++c)
                    if (tileWritten(desc[face], r, c, base))
                        self.loadTile(level, face, tileSource(src, r, c, base), c * tile, r * tile,
                                  Math.min(tile, edge - c * tile), Math.min(tile, edge - r * tile));
        });
        if (!level.pending)
            level.done = true;
        return level;
    };

    G.loadTile = function (level, face, url, x, y, w, h) {
        var self = this, img = new Image();
        ++level.pending;
        function finished() {
            if (--level.pending === 0)
                level.done = true;
            self.viewer.dirty = true;
        }
        img.onload = function () {
            if (!level.dropped && !self.failed) {
                var source = img;
                // A tile of an unexpected size is fitted to its place.
                if (img.naturalWidth !== w || img.naturalHeight !== h) {
                    source = document.createElement('canvas');
                    source.width = w;
                    source.height = h;
                    source.getContext('2d').drawImage(img, 0, 0, w, h);
                }
                self.upload(level.tex, face, x, y, source);
            }
            finished();
        };
        img.onerror = finished;
        img.src = url;
    };

    // The level the view asks for, as the CSS cube chooses it, but no
    // larger than a cube texture may be; the last complete one stays
    // beneath it while its tiles come.
    G.chooseLevel = function (need) {
        var levels = this.image.bitmap || [], max = this.maxEdge;
        if (!levels.length)
            return;
        var i = chooseLevel(levels, need, function (l) { return num(l.width, 0); });
        while (i < levels.length - 1 && num(levels[i].width, 0) > max)
            ++i;
        if (num(levels[i].width, 0) > max || num(levels[i].width, 0) <= 0)
            return;
        askForLevel(this.cubeLevels, i, this.dropLevel.bind(this), this.loadLevel.bind(this));
    };

    // Whether every tile of the level the view asks for has come.
    G.complete = function (flat) {
        var set = flat ? this.flatLevels : this.cubeLevels;
        return !!(set && set.fine && set.fine.done);
    };
    G.previewShown = function (flat) {
        var p = flat ? this.flatPreview : this.preview;
        return !!(p && p.loaded);
    };

    // The canvas at the box's size in device pixels; true when it changed.
    G.fit = function (box) {
        var ratio = window.devicePixelRatio || 1;
        var w = Math.max(1, Math.round(box.w * ratio)), h = Math.max(1, Math.round(box.h * ratio));
        if (this.canvas.width === w && this.canvas.height === h)
            return false;
        this.canvas.width = w;
        this.canvas.height = h;
        return true;
    };

    // The turn from view axes (x right, y down, z ahead) into the cube's
    // for a pan and tilt in degrees.
    function viewTurn(pan, tilt) {
        var p = pan * DEG, t = tilt * DEG, cp = Math.cos(p), sp = Math.sin(p), ct = Math.cos(t), st = Math.sin(t);
        return [cp, 0, -sp, -st * sp, -ct, -st * cp, ct * sp, -st, ct * cp];
    }

    // The view on the whole canvas, or side by side for both eyes of a
    // phone headset.
    G.render = function (box, viewer) {
        var gl = this.gl, ratio = window.devicePixelRatio || 1;
        this.fit(box);
        gl.bindFramebuffer(gl.FRAMEBUFFER, null);
        var split = viewer.vr && viewer.vr.mode === 'split';
        var eye = split ? {w: box.w / 2, h: box.h} : box, lens = viewer.lens(eye);
        this.chooseLevel(eye.w / lens.extent * ratio);
        var turn = viewTurn(viewer.view.pan, viewer.view.tilt), cw = this.canvas.width, ch = this.canvas.height;
        var extent = [lens.extent, lens.extent * eye.h / eye.w];
        if (split) {
            var half = Math.floor(cw / 2);
            this.draw(0, 0, half, ch, turn, extent, [0, 0], 0);
            this.draw(half, 0, cw - half, ch, turn, extent, [0, 0], 0);
        } else {
            this.draw(0, 0, cw, ch, turn, extent, [0, 0], lens.d);
        }
    };

    // One picture into a viewport: turn the view's axes into the cube's
    // (nine numbers by columns), extent and shift place the viewport on the
    // projection plane, d the projection.
    G.draw = function (x, y, w, h, turn, extent, shift, d) {
        var gl = this.gl;
        gl.viewport(x, y, w, h);
        gl.useProgram(this.program);
        gl.uniformMatrix3fv(this.uniforms.uTurn, false, new Float32Array(turn));
        gl.uniform2f(this.uniforms.uExtent, extent[0], extent[1]);
        gl.uniform2f(this.uniforms.uShift, shift[0], shift[1]);
        gl.uniform1f(this.uniforms.uD, d);
        gl.uniform3fv(this.uniforms.uBackground, this.background);
        var cube = this.cubeLevels;
        var textures = [this.preview ? this.preview.tex : this.empty, cube.coarse ? cube.coarse.tex : this.empty,
                        cube.fine ? cube.fine.tex : this.empty];
        ['uPreview', 'uCoarse', 'uFine'].forEach(function (name, i) {
            gl.activeTexture(gl.TEXTURE0 + i);
            gl.bindTexture(gl.TEXTURE_CUBE_MAP, textures[i]);
            gl.uniform1i(this.uniforms[name], i);
        }, this);
        gl.bindBuffer(gl.ARRAY_BUFFER, this.buffer);
        gl.enableVertexAttribArray(this.aPos);
        gl.vertexAttribPointer(this.aPos, 2, gl.FLOAT, false, 0, 0);
        gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    };

    // One eye of an immersive session: its projection (column-major 4 x 4)
    // gives the rays, its pose (eye to space, column-major 4 x 4) turned
    // by pan degrees about the vertical gives the turn. The space's axes
    // are x right, y up and z behind.
    G.drawEye = function (viewport, projection, pose, pan) {
        var P = projection, M = pose, p = pan * DEG, cp = Math.cos(p), sp = Math.sin(p), turn = [];
        for (var c = 0; c < 3; ++c) {
            // The view's y and z point the other way than the eye's.
            var k = c === 0 ? 1 : -1, X = k * M[4 * c], Y = k * M[4 * c + 1], Z = -k * M[4 * c + 2];
            turn.push(X * cp + Z * sp, Y, -X * sp + Z * cp);
        }
        this.chooseLevel(viewport.width * P[0]);
        this.draw(viewport.x, viewport.y, viewport.width, viewport.height, turn, [1 / P[0], 1 / P[5]],
                  [P[8] / P[0], P[9] / P[5]], 0);
    };

    // ---- WebGL zoom image ----------------------------------------------------------------

    // A zoom image is drawn tile by tile, each tile a texture of its own:
    // the preview under everything, the last complete level under the one
    // the view asks for while its tiles come.
    var FLAT_VERTEX = 'attribute vec2 aPos; uniform vec4 uRect; varying vec2 vUv;' +
        'void main() { vUv = aPos * 0.5 + 0.5; vec2 p = uRect.xy + vUv * uRect.zw;' +
        ' gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.0, 1.0); }';
    var FLAT_FRAGMENT = 'precision mediump float; varying vec2 vUv; uniform sampler2D uTile;' +
        'void main() { gl_FragColor = texture2D(uTile, vUv); }';

    G.flatProgram = function () {
        if (this.flatProg)
            return this.flatProg;
        var gl = this.gl, p = compileProgram(gl, FLAT_VERTEX, FLAT_FRAGMENT);
        this.flatProg = {program: p, aPos: gl.getAttribLocation(p, 'aPos'), uRect: gl.getUniformLocation(p, 'uRect'),
                         uTile: gl.getUniformLocation(p, 'uTile')};
        return this.flatProg;
    };

    G.flatTexture = function (source) {
        var gl = this.gl, tex = gl.createTexture();
        gl.bindTexture(gl.TEXTURE_2D, tex);
        gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
        filterLinearClamped(gl, gl.TEXTURE_2D);
        return tex;
    };

    // An image into a texture of its own; a browser that refuses its pixels
    // sends the viewer back to CSS.
    G.loadFlatTexture = function (url, done) {
        var self = this, img = new Image();
        img.onload = function () {
            if (self.failed)
                return;
            var tex;
            try {
                tex = self.flatTexture(img);
            } catch (e) {
                self.fail(e);
                return;
            }
            self.viewer.dirty = true;
            done(tex);
        };
        img.onerror = function () { done(null); };
        img.src = url;
    };

    G.setFlatImage = function (image) {
        var self = this, src = image.preview && image.preview.src;
        this.flatLevels = levelSet();
        this.flatPreview = {tex: null, loaded: false};
        if (src) {
            var preview = this.flatPreview;
            this.loadFlatTexture(fileUrl(src), function (tex) {
                if (self.flatPreview !== preview) {
                    if (tex)
                        self.gl.deleteTexture(tex);
                    return;
                }
                preview.tex = tex;
                preview.loaded = !!tex;
            });
        }
    };

    G.dropFlatLevel = function (level) {
        var gl = this.gl;
        if (!level || level.dropped)
            return;
        level.dropped = true;
        level.tiles.forEach(function (t) { if (t.tex) gl.deleteTexture(t.tex); });
    };

    G.dropFlat = function () {
        if (this.flatLevels)
            dropLevels(this.flatLevels, this.dropFlatLevel.bind(this));
        this.flatLevels = levelSet();
        if (this.flatPreview && this.flatPreview.tex)
            this.gl.deleteTexture(this.flatPreview.tex);
        this.flatPreview = null;
    };

    G.loadFlatLevel = function (index) {
        var self = this, desc = (this.image.bitmap || [])[index], base = num(this.image.baseindex, 1);
        var w = num(desc.width, 0), h = num(desc.height, 0), tile = num(desc.tilesize, Math.max(w, h));
        var level = {index: index, width: w, height: h, tiles: [], pending: 0, done: false};
        for (var r = 0; tile > 0 && r * tile < h; ++r)
            for (var c = 0; c * tile < w; ++c) {
                var t = {x: c * tile, y: r * tile, w: Math.min(tile, w - c * tile), h: Math.min(tile, h - r * tile),
                         tex: null};
                level.tiles.push(t);
                ++level.pending;
                (function (t) {
                    self.loadFlatTexture(tileSource(desc.src, r, c, base), function (tex) {
                        if (level.dropped) {
                            if (tex)
                                self.gl.deleteTexture(tex);
                            return;
                        }
                        t.tex = tex;
                        if (--level.pending === 0)
                            level.done = true;
                        self.viewer.dirty = true;
                    });
                })(t);
            }
        if (!level.pending)
            level.done = true;
        return level;
    };

    // The image's whole is shown w x h pixels at left, top of the box.
    G.renderFlat = function (box, index, left, top, w, h) {
        var gl = this.gl;
        this.fit(box);
        if (!this.flatLevels)
            this.setFlatImage(this.image);
        askForLevel(this.flatLevels, index, this.dropFlatLevel.bind(this), this.loadFlatLevel.bind(this));
        gl.bindFramebuffer(gl.FRAMEBUFFER, null);
        gl.viewport(0, 0, this.canvas.width, this.canvas.height);
        var bg = this.background;
        gl.clearColor(bg[0], bg[1], bg[2], 1);
        gl.clear(gl.COLOR_BUFFER_BIT);
        var p = this.flatProgram();
        gl.useProgram(p.program);
        gl.bindBuffer(gl.ARRAY_BUFFER, this.buffer);
        gl.enableVertexAttribArray(p.aPos);
        gl.vertexAttribPointer(p.aPos, 2, gl.FLOAT, false, 0, 0);
        gl.activeTexture(gl.TEXTURE0);
        gl.uniform1i(p.uTile, 0);
        function quad(tex, x, y, qw, qh) {
            if (!tex)
                return;
            gl.bindTexture(gl.TEXTURE_2D, tex);
            gl.uniform4f(p.uRect, x / box.w, y / box.h, qw / box.w, qh / box.h);
            gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
        }
        if (this.flatPreview)
            quad(this.flatPreview.tex, left, top, w, h);
        [this.flatLevels.coarse, this.flatLevels.fine].forEach(function (level) {
            if (!level || !level.width)
                return;
            var s = w / level.width;
            level.tiles.forEach(function (t) { quad(t.tex, left + t.x * s, top + t.y * s, t.w * s, t.h * s); });
        });
    };

    function recordRendererChange(viewer, error) {
        if (window.console && console.warn)
            console.warn('korvaViewer: drawing with CSS, ' + (error && error.message ? error.message : error));
    }

    // The projection of the view: d of the ray casting (0 rectilinear, 1
    // stereographic) and the extent, the half width of the screen on the
    // projection plane. The fisheye value widens the field that the view's
    // hfov names, up to twice at the little planet, and the field stays
    // within what the projection can show.
    V.lens = function (box) {
        // Headsets see the rectilinear view.
        var d = this.glCube && !this.vr ? this.fisheye : 0;
        var limit = Math.acos(-d) - 2 * DEG;
        var half = Math.min(this.view.hfov * DEG / 2 * (1 + d), limit);
        return {d: d, extent: (1 + d) * Math.sin(half) / (d + Math.cos(half))};
    };

    // Chooses how a cube is drawn: WebGL unless the page asks for CSS
    // ("korvaRenderer=css" in its address, or the renderer option) or the
    // browser has none.
    V.chooseRenderer = function () {
        var wanted = String(this.options.renderer || '');
        var m = /[?&]korvaRenderer=([a-z]+)/.exec(window.location.search || '');
        if (m)
            wanted = m[1];
        this.glCube = null;
        if (wanted !== 'css') {
            try {
                var cube = new GlCube(this);
                this.glCube = cube.gl ? cube : null;
            } catch (e) {
                recordRendererChange(this, e);
                this.glCube = null;
            }
        }
        this.webglAvailable = !!this.glCube;
        if (!this.glCube && wanted !== 'css')
            this.warnWithoutWebGl();
    };

    // The page's warning where WebGL is missing, unless its options turn
    // it off ("disable_webgl_warning"); a click or ten seconds close it.
    // Opened from disk the page says why instead.
    V.warnWithoutWebGl = function () {
        if (this.webglNote || this.diskNote ||
            String(this.options.html5 || '').split('|').indexOf('disable_webgl_warning') >= 0)
            return;
        this.webglNote = this.note('korva-webgl-note', ownText(NO_WEBGL), 'top:16px;');
        this.placeNotes();
        setTimeout(this.webglNote.close, 10000);
    };

    // Opened from disk (a double click in the file manager), the browser
    // keeps the tiles from WebGL and the page falls back to the simpler
    // view without little planet and VR: the page says so, and that a web
    // server shows it whole. It stays until a click closes it.
    V.noteOpenedFromDisk = function () {
        if (this.diskNote || location.protocol !== 'file:')
            return;
        if (this.webglNote)
            this.webglNote.close();
        this.diskNote = this.note('korva-disk-note', ownText(FROM_DISK), '');
        this.placeNotes();
    };

    // The notes keep clear of the controls: the one at the top below what
    // lies along the top edge (an open strip or map, the title, the logo,
    // the buttons there), the one at the bottom above what lies along the
    // bottom edge (the toolbar, an open strip or map below it, the buttons
    // there).
    V.placeNotes = function () {
        var top = this.webglNote && this.webglNote.parentNode ? this.webglNote : null;
        var bottom = this.diskNote && this.diskNote.parentNode ? this.diskNote : null;
        if (!this.root || (!top && !bottom))
            return;
        var self = this, box = this.size(), origin = this.root.getBoundingClientRect(), gap = 8;
        var safe = this.safe || {top: 0, bottom: 0};
        var under = safe.top + 8, over = box.h - safe.bottom - 8;
        var edge = [];
        Object.keys(this.elements).map(function (k) { return self.elements[k]; })
            .concat(this.unnamed || [], this.sceneElements || []).forEach(function (el) {
                if (el && el.dom && el.visible && !el.parentElement && el.dom.offsetParent !== null &&
                    el.kind !== 'events' && el.kind !== 'action' && el.kind !== 'menu')
                    edge.push({dom: el.dom, align: String(el.align || (el.kind === 'gallery' ? 'lefttop' : ''))});
            });
        if (this.logo)
            edge.push({dom: this.logo, align: 'top'});
        edge.forEach(function (e) {
            var r = e.dom.getBoundingClientRect();
            if (r.bottom <= r.top || r.right <= r.left)
                return;
            if (e.align.indexOf('top') >= 0)
                under = Math.max(under, r.bottom - origin.top + gap);
            else if (e.align.indexOf('bottom') >= 0)
                over = Math.min(over, r.top - origin.top - gap);
        });
        if (top) {
            top.style.bottom = '';
            top.style.top = under + 'px';
        }
        if (bottom) {
            bottom.style.top = '';
            bottom.style.bottom = Math.max(0, box.h - over) + 'px';
        }
    };

    // A note over the panorama: one sentence, closed by a click.
    V.note = function (cls, text, place) {
        var note = div(this.root, cls);
        note.textContent = text;
        note.style.cssText = 'position:absolute;left:50%;transform:translateX(-50%);width:max-content;' +
            'max-width:80%;' + place +
            'padding:8px 12px;font:13px sans-serif;color:#fff;background:rgba(0,0,0,0.7);border-radius:4px;' +
            'cursor:pointer;z-index:2;box-sizing:border-box;';
        note.close = function () {
            if (note.parentNode)
                note.parentNode.removeChild(note);
        };
        // The click is the note's, not a drag of the panorama beneath.
        note.addEventListener('pointerdown', function (e) { e.stopPropagation(); });
        note.addEventListener('click', function (e) {
            e.stopPropagation();
            note.close();
        });
        return note;
    };

    // "viewport_fit_cover" of the page's options: the page reaches under a
    // phone's notch and rounded corners, where the safe area keeps the
    // controls clear of them.
    V.coverViewport = function () {
        if (String(this.options.html5 || '').split('|').indexOf('viewport_fit_cover') < 0)
            return;
        var meta = document.querySelector('meta[name="viewport"]');
        if (!meta) {
            meta = document.createElement('meta');
            meta.name = 'viewport';
            meta.content = 'width=device-width, initial-scale=1';
            document.head.appendChild(meta);
        }
        if (!/viewport-fit/.test(meta.content))
            meta.content += ', viewport-fit=cover';
    };

    // Marks on the page's body how the panorama is drawn and whether the
    // tiles the view needs have come, where tests and pages can wait for them.
    V.reportTiles = function () {
        var data = document.body.dataset, renderer = this.glCube ? 'webgl' : 'css';
        if (data.korvaRenderer !== renderer)
            data.korvaRenderer = renderer;
        var complete = renderer === 'webgl' ? this.glCube.complete(this.flat) : this.cssTilesComplete();
        var state = complete ? 'loaded' : 'loading';
        if (data.korvaTiles !== state)
            data.korvaTiles = state;
    };
    // Whether every tile the CSS cube or mosaic asked for has come (or
    // failed, and will not come).
    V.cssTilesComplete = function () {
        var holder = this.flat ? this.mosaic : this.cube;
        if (!holder || this.levelShown < 0)
            return false;
        var tiles = holder.getElementsByTagName('img');
        for (var i = 0; i < tiles.length; ++i)
            if (!tiles[i].complete)
                return false;
        return true;
    };
    // A tile's arrival may complete the level while the page rests.
    V.tileArrived = function () {
        var self = this;
        return {
            loaded: function () { self.reportTiles(); },
            failed: function () { hideImage.call(this); self.reportTiles(); }
        };
    };

    V.useCssCube = function () {
        if (!this.glCube)
            return;
        var canvas = this.glCube.canvas;
        if (canvas.parentNode)
            canvas.parentNode.removeChild(canvas);
        this.glCube = null;
        this.webglAvailable = false;
        this.cube = null;
        this.levelShown = -1;
        this.clampView();
        this.fire('onuseswebgl', [false]);
        this.warnWithoutWebGl();
        this.dirty = true;
    };

    // Screen position of a direction (pan from the front face's middle to
    // the right, tilt negative above the horizon), or null behind the eye.
    V.project = function (pan, tilt, box) {
        if (this.flat) {
            var v = this.flatView, levels = this.image.bitmap || [];
            if (!v || !levels.length)
                return null;
            var w0 = num(levels[0].width, 1) * v.zoom, h0 = num(levels[0].height, 1) * v.zoom;
            return {x: box.w / 2 + (pan - v.x) * w0, y: box.h / 2 + (tilt - v.y) * h0};
        }
        var P = pan * DEG, T = tilt * DEG;
        return this.projectDirection(Math.cos(T) * Math.sin(P), Math.sin(T), Math.cos(T) * Math.cos(P), box);
    };

    // The same for a direction vector: x to pan 90, y down, z to pan 0.
    V.projectDirection = function (dx, dy, dz, box) {
        var n = Math.sqrt(dx * dx + dy * dy + dz * dz) || 1;
        dx /= n;
        dy /= n;
        dz /= n;
        var p = this.view.pan * DEG, t = this.view.tilt * DEG;
        var x1 = dx * Math.cos(p) - dz * Math.sin(p), z1 = dx * Math.sin(p) + dz * Math.cos(p);
        var y2 = dy * Math.cos(t) - z1 * Math.sin(t), z2 = dy * Math.sin(t) + z1 * Math.cos(t);
        // Through the view's projection: the rectilinear one at d 0.
        var lens = this.lens(box);
        if (lens.d + z2 <= 0.01)
            return null;
        var k = box.w / 2 / lens.extent * (1 + lens.d) / (lens.d + z2);
        return {x: box.w / 2 + k * x1, y: box.h / 2 + k * y2};
    };

    V.renderHotspots = function (box) {
        var self = this, now = this.now();
        this.hotspotList.forEach(function (h) {
            var at = self.hotspotsVisible ? self.project(h.pan, h.tiltPos, box) : null;
            var quad = at && h.bitmaptype === 'embedded' && !self.flat ? self.embeddedQuad(h, box) : null;
            if (!at || quad === false) {
                h.dom.style.display = 'none';
                return;
            }
            h.dom.style.display = '';
            if (quad) {
                h.dom.style.transformOrigin = '0 0';
                h.dom.style.transform = quad;
            } else {
                h.place(at.x, at.y);
            }
            var a = h.animation;
            if (a) {
                var frames = num(a.frames, 1), duration = Math.max(0.05, num(a.duration, 1)) * 1000;
                var iterations = num(a.iterations, 0), elapsed = now - self.sceneStart - num(a.delay, 0) * 1000;
                var frame = 0;
                // A mouse-over animation runs under the pointer and rests on its frame.
                if (a.mouseover) {
                    frame = h._hover ? Math.floor(now / duration * frames) % frames : num(a.frameOffset, 0) % frames;
                } else if (elapsed > 0 && (!iterations || elapsed < iterations * duration)) {
                    frame = Math.floor(elapsed / duration * frames) % frames;
                }
                // Only a new frame asks for the view to be drawn again.
                if (h._frame !== frame) {
                    h._frame = frame;
                    h.img.style.backgroundPosition = (-frame * num(a.width, 32)) + 'px 0px';
                    self.dirty = true;
                }
            }
        });
    };

    // ---- Lens flares ---------------------------------------------------------------------

    // The seven flare types: a glow at the sun and ghosts along the line
    // from the sun through the view's middle (at 0 the sun, 1 the middle,
    // 2 the mirrored place). r is a fraction of the screen's smaller side,
    // a the colour's strength at full flare.
    var FLARE_TYPES = [
        // 0: a warm glow and amber, green and violet ghosts
        {glow: [255, 245, 220], glowR: 0.22, rays: 0, streak: 0, ghosts: [
            {at: 0.5, r: 0.035, c: [255, 180, 60], a: 0.5}, {at: 1.3, r: 0.06, c: [120, 255, 120], a: 0.35},
            {at: 1.5, r: 0.1, c: [190, 110, 255], a: 0.3}, {at: 1.8, r: 0.05, c: [255, 140, 80], a: 0.4},
            {at: 2.1, r: 0.14, c: [120, 180, 255], a: 0.22}]},
        // 1: a cool glow and rings
        {glow: [220, 235, 255], glowR: 0.2, rays: 0, streak: 0, ring: true, ghosts: [
            {at: 0.7, r: 0.05, c: [120, 200, 255], a: 0.45}, {at: 1.4, r: 0.12, c: [160, 140, 255], a: 0.35},
            {at: 1.9, r: 0.2, c: [120, 255, 220], a: 0.3}]},
        // 2: a rainbow of small discs
        {glow: [255, 255, 240], glowR: 0.18, rays: 0, streak: 0, ghosts: [
            {at: 0.4, r: 0.03, c: [255, 80, 80], a: 0.5}, {at: 0.8, r: 0.035, c: [255, 200, 60], a: 0.45},
            {at: 1.2, r: 0.04, c: [90, 255, 90], a: 0.4}, {at: 1.6, r: 0.05, c: [80, 160, 255], a: 0.4},
            {at: 2.0, r: 0.06, c: [200, 90, 255], a: 0.35}]},
        // 3: a blue streak across the sun
        {glow: [235, 240, 255], glowR: 0.16, rays: 0, streak: 0.9, streakC: [110, 160, 255], ghosts: [
            {at: 1.5, r: 0.08, c: [110, 160, 255], a: 0.3}]},
        // 4: a large soft glow only
        {glow: [255, 250, 235], glowR: 0.4, rays: 0, streak: 0, ghosts: []},
        // 5: green and purple ghosts
        {glow: [245, 255, 245], glowR: 0.2, rays: 0, streak: 0, ghosts: [
            {at: 0.6, r: 0.05, c: [100, 255, 140], a: 0.45}, {at: 1.25, r: 0.09, c: [220, 100, 255], a: 0.35},
            {at: 1.7, r: 0.04, c: [100, 255, 140], a: 0.45}, {at: 2.2, r: 0.12, c: [220, 100, 255], a: 0.25}]},
        // 6: a star of rays
        {glow: [255, 250, 230], glowR: 0.2, rays: 8, streak: 0, ghosts: [
            {at: 1.5, r: 0.07, c: [255, 210, 120], a: 0.35}]}
    ];

    // Draws the node's flares whose sun is on the screen, stronger the
    // nearer it is to the middle, and brightens the view by "brightening".
    V.renderFlares = function (box) {
        var canvas = this.flareCanvas, flares = (!this.flat && !this.vr && this.node && this.node.lensflare) || [];
        if (!canvas)
            return;
        var ratio = window.devicePixelRatio || 1, w = Math.round(box.w * ratio), h = Math.round(box.h * ratio);
        var g = canvas.getContext('2d'), drawn = 0;
        if (!flares.length && canvas.korvaEmpty)
            return;
        if (canvas.width !== w || canvas.height !== h) {
            canvas.width = w;
            canvas.height = h;
        } else {
            g.clearRect(0, 0, w, h);
        }
        canvas.korvaEmpty = true;
        g.save();
        g.scale(ratio, ratio);
        g.globalCompositeOperation = 'lighter';
        var side = Math.min(box.w, box.h), cx = box.w / 2, cy = box.h / 2;
        var reach = Math.sqrt(cx * cx + cy * cy);
        flares.forEach(function (f) {
            var at = this.project(num(f.pan, 0), num(f.tilt, 0), box);
            if (!at || at.x < -0.1 * box.w || at.x > 1.1 * box.w || at.y < -0.1 * box.h || at.y > 1.1 * box.h)
                return;
            var type = FLARE_TYPES[clamp(Math.floor(num(f.type, 0)), 0, FLARE_TYPES.length - 1)];
            var scale = num(f.scale, 1) * side, dx = cx - at.x, dy = cy - at.y;
            var strength = clamp(1 - Math.sqrt(dx * dx + dy * dy) / reach, 0, 1);
            if (strength <= 0)
                return;
            ++drawn;
            var bright = clamp(num(f.brightening, 0), 0, 2) * 0.25 * strength * strength;
            if (bright > 0) {
                g.fillStyle = 'rgba(255,255,255,' + bright.toFixed(3) + ')';
                g.fillRect(0, 0, box.w, box.h);
            }
            drawGlow(g, at.x, at.y, type.glowR * scale, type.glow, 0.95 * Math.sqrt(strength));
            if (type.streak)
                drawStreak(g, at.x, at.y, type.streak * box.w, 0.012 * scale, type.streakC, 0.6 * strength);
            for (var i = 0; i < type.rays; ++i)
                drawStreak(g, at.x, at.y, 0.5 * scale, 0.006 * scale, type.glow, 0.5 * strength,
                           i * Math.PI / type.rays);
            type.ghosts.forEach(function (ghost) {
                var x = at.x + dx * ghost.at, y = at.y + dy * ghost.at, r = ghost.r * scale;
                var c = 'rgba(' + ghost.c.join(',') + ',' + (ghost.a * strength).toFixed(3) + ')';
                g.beginPath();
                g.arc(x, y, r, 0, 2 * Math.PI);
                if (type.ring) {
                    g.lineWidth = Math.max(1, r * 0.15);
                    g.strokeStyle = c;
                    g.stroke();
                } else {
                    g.fillStyle = c;
                    g.fill();
                }
            });
        }, this);
        g.restore();
        canvas.korvaEmpty = drawn === 0;
        if (canvas.getAttribute('data-korva-flares') !== String(drawn))
            canvas.setAttribute('data-korva-flares', String(drawn));
    };

    function drawGlow(g, x, y, r, c, a) {
        var grad = g.createRadialGradient(x, y, 0, x, y, r), rgb = c.join(',');
        grad.addColorStop(0, 'rgba(' + rgb + ',' + a.toFixed(3) + ')');
        grad.addColorStop(0.2, 'rgba(' + rgb + ',' + (a * 0.6).toFixed(3) + ')');
        grad.addColorStop(1, 'rgba(' + rgb + ',0)');
        g.fillStyle = grad;
        g.beginPath();
        g.arc(x, y, r, 0, 2 * Math.PI);
        g.fill();
    }

    // A thin bright line through (x, y), length long, turned by angle.
    function drawStreak(g, x, y, long, thick, c, a, angle) {
        g.save();
        g.translate(x, y);
        g.rotate(angle || 0);
        var grad = g.createLinearGradient(-long / 2, 0, long / 2, 0), rgb = c.join(',');
        grad.addColorStop(0, 'rgba(' + rgb + ',0)');
        grad.addColorStop(0.5, 'rgba(' + rgb + ',' + a.toFixed(3) + ')');
        grad.addColorStop(1, 'rgba(' + rgb + ',0)');
        g.fillStyle = grad;
        g.fillRect(-long / 2, -thick / 2, long, thick);
        g.restore();
    }

    // An embedded hotspot lies on the plane that touches the sphere at its
    // position, "embeddedwidth" degrees wide, as high as its bitmap's shape
    // makes it, turned by "rotate" degrees; its corners are projected and
    // the bitmap mapped onto them. Null before the bitmap has a size,
    // false when a corner is behind the eye.
    V.embeddedQuad = function (h, box) {
        var img = h.img, w = img.offsetWidth || 0, ht = img.offsetHeight || 0;
        if (!w || !ht)
            return null;
        var P = h.pan * DEG, T = h.tiltPos * DEG;
        var cT = Math.cos(T), sT = Math.sin(T), cP = Math.cos(P), sP = Math.sin(P);
        var c = [cT * sP, sT, cT * cP], right = [cP, 0, -sP], down = [-sT * sP, cT, -sT * cP];
        var half = Math.tan(clamp(num(h.embeddedwidth, 10), 0.01, 170) * DEG / 2), ratio = ht / w;
        var r = num(h.rotate, 0) * DEG, cr = Math.cos(r), sr = Math.sin(r);
        var corners = [[-1, -1], [1, -1], [1, 1], [-1, 1]].map(function (k) {
            var x = k[0] * half, y = k[1] * half * ratio;
            var u = x * cr - y * sr, v = x * sr + y * cr;
            return this.projectDirection(c[0] + u * right[0] + v * down[0], c[1] + u * right[1] + v * down[1],
                                         c[2] + u * right[2] + v * down[2], box);
        }, this);
        if (corners.some(function (q) { return !q; }))
            return false;
        return quadTransform(w, ht, corners);
    };

    // The CSS transform that maps a w x h element onto four points (its
    // top-left, top-right, bottom-right and bottom-left corners).
    function quadTransform(w, h, q) {
        var x0 = q[0].x, y0 = q[0].y, x1 = q[1].x, y1 = q[1].y, x2 = q[2].x, y2 = q[2].y, x3 = q[3].x, y3 = q[3].y;
        var dx1 = x1 - x2, dx2 = x3 - x2, dx3 = x0 - x1 + x2 - x3;
        var dy1 = y1 - y2, dy2 = y3 - y2, dy3 = y0 - y1 + y2 - y3;
        var det = dx1 * dy2 - dx2 * dy1, g = 0, k = 0;
        if (Math.abs(det) > 1e-12) {
            g = (dx3 * dy2 - dx2 * dy3) / det;
            k = (dx1 * dy3 - dx3 * dy1) / det;
        }
        var a = x1 - x0 + g * x1, b = x3 - x0 + k * x3, d = y1 - y0 + g * y1, e = y3 - y0 + k * y3;
        var m = [a / w, d / w, 0, g / w, b / h, e / h, 0, k / h, 0, 0, 1, 0, x0, y0, 0, 1];
        return 'matrix3d(' + m.map(function (v) { return isFinite(v) ? +v.toFixed(9) : 0; }).join(',') + ')';
    }

    // ---- The frame loop -----------------------------------------------------------------

    V.addTween = function (t) {
        this.tweens.push(t);
        this.wake();
    };

    // A page at rest asks for no frames: a phone's battery is spent on a
    // picture that changes, not on sixty a second that do not. Setting any
    // of these to something true (a change to draw, a motion, a pan, a
    // transition, auto-play) wakes the loop again.
    ['dirty', 'motion', 'panAnimation', 'transition', 'playing'].forEach(function (name) {
        var key = '_' + name;
        Object.defineProperty(V, name, {
            configurable: true,
            get: function () { return this[key]; },
            set: function (value) {
                this[key] = value;
                if (value)
                    this.wake();
            }
        });
    });

    // Nothing to draw and nothing moving. Split-screen VR steps the
    // gamepad and an immersive session its own frames, so neither rests.
    V.atRest = function () {
        return !this.dirty && !this.tweens.length && !this.panAnimation && !this.transition && !this.motion &&
               !this.playing && !this.vr;
    };

    // What a page at rest still waits for on the clock: an "onframe" event
    // of the page (its gallery's slideshow, hiding the controls) and
    // auto-play's start after a time without input. Neither needs frames,
    // a look four times a second is enough.
    V.waitsOnTheClock = function () {
        var ap = this.node && this.node.autoplay;
        return (this.events && typeof this.events.onframe === 'function') ||
               !!(ap && ap.status === 'on' && num(ap.restart, 0) > 0 && !this.locked && !this.held);
    };

    // Runs on animation frames, and on a timer where frames do not come (a
    // page in the background, a browser without a screen, a frame that
    // takes long to draw). Only an animation frame draws, and only what
    // changed: a step on the timer moves the animations on and leaves the
    // picture to the next frame, which the browser presents; drawing there
    // too would cost a software renderer several pictures nobody sees.
    // At rest the loop stops until wake() starts it.
    V.tick = function () {
        var self = this, frames = !!window.requestAnimationFrame;
        // Whichever comes first steps; the other is called off.
        function step(draw) {
            if (self.frameId && window.cancelAnimationFrame)
                cancelAnimationFrame(self.frameId);
            clearTimeout(self.timerId);
            self.frameId = self.timerId = 0;
            self.frame(draw || !frames);
            self.tick();
        }
        if (this.atRest()) {
            this.rest();
            return;
        }
        if (frames)
            this.frameId = requestAnimationFrame(function () { step(true); });
        this.timerId = setTimeout(function () { step(false); }, 40);
    };

    V.rest = function () {
        var self = this;
        this.resting = true;
        // The first frame after the rest moves nothing by the time it lasted.
        this.lastFrame = 0;
        clearTimeout(this.restTimer);
        if (!this.waitsOnTheClock())
            return;
        this.restTimer = setTimeout(function () {
            if (!self.resting)
                return;
            // A step that changes something wakes the loop through the
            // state it sets.
            self.frame(false);
            if (self.resting) {
                self.lastFrame = 0;
                self.rest();
            }
        }, 250);
    };

    V.wake = function () {
        if (!this.resting)
            return;
        this.resting = false;
        clearTimeout(this.restTimer);
        this.tick();
    };

    V.frame = function (draw) {
        var now = this.now(), dt = this.lastFrame ? Math.min(0.1, (now - this.lastFrame) / 1000) : 0;
        this.lastFrame = now;
        if (this.tweens.length) {
            this.tweens = this.tweens.filter(function (t) { return !stepTween(t, now); });
            this.dirty = true;
        }
        if (this.panAnimation)
            this.stepPanTo(now);
        if (this.transition)
            this.stepTransition(now);
        if (this.vr && this.vr.mode === 'split' && dt > 0)
            this.stepGamepad(dt);
        if (this.motion && dt > 0)
            this.stepMotion(dt);
        if (this.playing && dt > 0 && !this.panAnimation)
            this.stepAutoPlay(dt);
        var ap = this.node && this.node.autoplay;
        if (!this.playing && ap && ap.status === 'on' && num(ap.restart, 0) > 0 &&
            this.inactivePeriod() > num(ap.restart, 0) * 1000 && !this.panAnimation && !this.locked && !this.held)
            this.startAutoPlay();
        this.fire('onframe');
        if (this.dirty && draw !== false) {
            this.render();
        } else if (this.dirty && this.flat && this.root) {
            var box = this.size();
            if (box.w > 0 && box.h > 0)
                this.fitFlatView(box);
        }
    };

    // Rates are degrees per second against the panorama ("pano"), or
    // fractions of the view per second ("screen"); a zoom image moves by
    // fractions of the image or of the screen. At the end of a partial
    // panorama the rotation turns back.
    V.stepAutoPlay = function (dt) {
        var ap = (this.node && this.node.autoplay) || {}, screen = ap.reference === 'screen';
        var was = JSON.stringify(this.getView());
        var dir = this.autoDirection || 1;
        if (this.flat) {
            var v = this.flatView, levels = this.image.bitmap || [];
            if (v && levels.length) {
                var box = this.size(), w = num(levels[0].width, 1) * v.zoom, h = num(levels[0].height, 1) * v.zoom;
                var x = num(ap.x, num(ap.pan, 0)), y = num(ap.y, num(ap.tilt, 0));
                v.x += dir * x * dt * (screen ? box.w / w : 1);
                v.y += y * dt * (screen ? box.h / h : 1);
                // Back toward the fitted size, "zoom" tenths of it a second.
                var back = num(ap.zoom, 0) * 0.1 * v.fit * dt;
                if (back > 0 && v.zoom > v.fit)
                    v.zoom = Math.max(v.fit, v.zoom - back);
            }
        } else {
            var scale = screen ? this.view.hfov : 1, before = this.view.pan;
            // The little planet turns about its pole only: a tilt rate or the
            // return to the horizon would pull it back toward the normal view.
            var planet = this.fisheye > 0;
            this.view.pan += dir * num(ap.pan, 0) * scale * dt;
            if (!planet)
                this.view.tilt += num(ap.tilt, 0) * scale * dt;
            // The automatic zoom brings the field back to the scene's own,
            // "zoom" degrees a second.
            var zoomRate = num(ap.zoom, 0), own = num(((this.node && this.node.view) || {}).hfov, this.view.hfov);
            if (zoomRate > 0 && !this.fisheye) {
                var gap = own - this.view.hfov;
                this.view.hfov += Math.abs(gap) <= zoomRate * dt ? gap : (gap > 0 ? 1 : -1) * zoomRate * dt;
            }
            if (ap.returnToLevel && !planet)
                this.view.tilt += (0 - this.view.tilt) * Math.min(1, dt * 0.5);
            this.clampView();
            if (!this.fullPan() && num(ap.pan, 0) !== 0 && Math.abs(this.view.pan - before) < 1e-9)
                this.autoDirection = -dir;
        }
        this.clampView();
        // A rotation that stands still (no rates, at the end of its zoom)
        // draws nothing new.
        if (JSON.stringify(this.getView()) !== was)
            this.dirty = true;
    };

    // ---- Input --------------------------------------------------------------------------

    V.noteInput = function () {
        this.lastInput = this.now();
        this.showCursor();
    };
    // Input that moves the view ends the automatic rotation.
    V.userInput = function () {
        this.noteInput();
        if (this.playing)
            this.stopAutoPlay();
    };

    V.bindInput = function () {
        var self = this, root = this.root, drag = null, pinch = null, lastTap = null;
        var control = this.config.control || {};
        var touches = {};
        // The mouse follows "mousemode", a finger "touchmode": "drag" carries
        // the image along, "move" turns the view as far as the pointer goes.
        function moveModeOf(e) {
            return (e.pointerType === 'touch' ? control.touchmode : control.mousemode) === 'move';
        }
        function touchList() { return Object.keys(touches).map(function (k) { return touches[k]; }); }
        function spread() {
            var t = touchList();
            return t.length < 2 ? 0 : Math.sqrt(Math.pow(t[0].x - t[1].x, 2) + Math.pow(t[0].y - t[1].y, 2));
        }
        function startDrag(e) {
            drag = {x: e.clientX, y: e.clientY, view: self.getView(), move: moveModeOf(e), moved: 0,
                    flat: self.flatView && {x: self.flatView.x, y: self.flatView.y}};
        }
        root.addEventListener('pointerdown', function (e) {
            if (self.menu)
                self.menu.hide();
            if (self.pendingAudio) {
                var waiting = self.pendingAudio;
                self.pendingAudio = null;
                waiting.play();
            }
            // Any button ends the rotation: a right click opens the menu,
            // whose views must not be turned away from under it.
            self.userInput();
            if (e.button !== 0)
                return;
            root.focus();
            call(self.control.ondown, self.control, [e], 'control ondown');
            if (self.locked)
                return;
            if (e.pointerType === 'touch') {
                touches[e.pointerId] = {x: e.clientX, y: e.clientY};
                // A second finger pinches: the spread between the two zooms.
                if (touchList().length === 2) {
                    drag = null;
                    self.motion = null;
                    pinch = {spread: spread(), view: self.getView(), zoom: self.flatView && self.flatView.zoom};
                    return;
                }
            }
            startDrag(e);
            drag.down = self.now();
            if (root.setPointerCapture)
                try { root.setPointerCapture(e.pointerId); } catch (err) { /* synthetic pointers have no capture */ }
        });
        root.addEventListener('pointermove', function (e) {
            call(self.control.onmove, self.control, [e], 'control onmove');
            self.lastInput = self.now();
            if (e.pointerType === 'touch' && touches[e.pointerId])
                touches[e.pointerId] = {x: e.clientX, y: e.clientY};
            if (self.locked)
                return;
            if (pinch) {
                var s = spread();
                if (s > 0 && pinch.spread > 0) {
                    if (self.flat) {
                        if (self.flatView)
                            self.flatView.zoom = pinch.zoom * s / pinch.spread;
                    } else {
                        self.view.hfov = pinch.view.hfov * pinch.spread / s;
                    }
                    self.clampView();
                    self.dirty = true;
                }
                return;
            }
            if (!drag)
                return;
            var box = self.size(), dx = e.clientX - drag.x, dy = e.clientY - drag.y;
            drag.moved = Math.max(drag.moved, Math.abs(dx) + Math.abs(dy));
            if (self.flat) {
                var v = self.flatView, levels = self.image.bitmap || [];
                if (v && levels.length) {
                    v.x = drag.flat.x - dx / (num(levels[0].width, 1) * v.zoom);
                    v.y = drag.flat.y - dy / (num(levels[0].height, 1) * v.zoom);
                }
            } else if (drag.move) {
                self.motion = {pan: dx / box.w * 90, tilt: dy / box.h * 90, zoom: 0};
            } else {
                var perPixel = self.view.hfov / Math.max(1, box.w);
                self.view.pan = drag.view.pan - dx * perPixel;
                self.view.tilt = drag.view.tilt - dy * perPixel;
            }
            self.clampView();
            self.dirty = true;
        });
        function release(e) {
            if (e.pointerType === 'touch') {
                delete touches[e.pointerId];
                if (pinch) {
                    // The finger that stays drags on from where it is.
                    pinch = null;
                    var rest = touchList()[0];
                    if (rest && e.type === 'pointerup')
                        startDrag({clientX: rest.x, clientY: rest.y, pointerType: 'touch'});
                    return;
                }
                // Two short taps close together zoom in there.
                if (drag && e.type === 'pointerup' && drag.moved < 10 && self.now() - drag.down < 300) {
                    var now = self.now();
                    if (lastTap && now - lastTap.at < 400 && Math.abs(lastTap.x - e.clientX) < 30 &&
                        Math.abs(lastTap.y - e.clientY) < 30) {
                        lastTap = null;
                        self.doubleTap(e.clientX, e.clientY);
                    } else {
                        lastTap = {at: now, x: e.clientX, y: e.clientY};
                    }
                }
            }
            if (drag && drag.move)
                self.motion = null;
            drag = null;
        }
        root.addEventListener('pointerup', release);
        root.addEventListener('pointercancel', release);
        root.addEventListener('wheel', function (e) {
            e.preventDefault();
            self.userInput();
            if (self.locked)
                return;
            var factor = e.deltaY > 0 ? 1.1 : 1 / 1.1;
            if (control.zoomtocursor === false)
                self.zoomBy(factor);
            else
                self.zoomAt(factor, e.clientX, e.clientY);
        }, {passive: false});
        root.addEventListener('keydown', function (e) {
            var step = {ArrowLeft: [-1, 0, 0], ArrowRight: [1, 0, 0], ArrowUp: [0, -1, 0], ArrowDown: [0, 1, 0],
                        '+': [0, 0, -1], '=': [0, 0, -1], '-': [0, 0, 1], PageUp: [0, 0, -1],
                        PageDown: [0, 0, 1]}[e.key];
            if (!step)
                return;
            e.preventDefault();
            self.userInput();
            if (self.locked)
                return;
            if (step[2]) {
                self.zoomBy(step[2] > 0 ? 1.1 : 1 / 1.1);
            } else if (self.flat) {
                if (self.flatView) {
                    self.flatView.x += step[0] * 0.05;
                    self.flatView.y += step[1] * 0.05;
                }
            } else {
                self.view.pan += step[0] * self.view.hfov / 20;
                self.view.tilt += step[1] * self.view.hfov / 20;
            }
            self.clampView();
            self.dirty = true;
        });
    };

    // Zooms so that what is under the page point (clientX, clientY) stays
    // under it.
    V.zoomAt = function (factor, clientX, clientY) {
        var r = this.root.getBoundingClientRect(), x = clientX - r.left, y = clientY - r.top, box = this.size();
        if (this.flat) {
            var v = this.flatView, levels = this.image.bitmap || [];
            if (!v || !levels.length)
                return this.zoomBy(factor);
            var w0 = num(levels[0].width, 1), h0 = num(levels[0].height, 1);
            var ix = v.x + (x - box.w / 2) / (w0 * v.zoom), iy = v.y + (y - box.h / 2) / (h0 * v.zoom);
            v.zoom = clamp(v.zoom / factor, v.fit, Math.max(v.fit, 2));
            v.x = ix - (x - box.w / 2) / (w0 * v.zoom);
            v.y = iy - (y - box.h / 2) / (h0 * v.zoom);
            this.dirty = true;
            return;
        }
        var dir = this.unproject(x, y, box);
        this.zoomBy(factor);
        if (!dir)
            return;
        // A few steps of turning by the pixels it is off bring it back.
        for (var i = 0; i < 4; ++i) {
            var at = this.projectDirection(dir[0], dir[1], dir[2], box);
            if (!at)
                break;
            var perPixel = this.view.hfov / Math.max(1, box.w);
            this.view.pan += (at.x - x) * perPixel;
            this.view.tilt += (at.y - y) * perPixel;
            this.clampView();
        }
        this.dirty = true;
    };

    // The direction (x to pan 90, y down, z to pan 0) seen at a point of
    // the viewer, by the view's projection.
    V.unproject = function (x, y, box) {
        if (this.flat || box.w <= 0)
            return null;
        var lens = this.lens(box), d = lens.d;
        var X = (x - box.w / 2) / (box.w / 2) * lens.extent, Y = (y - box.h / 2) / (box.w / 2) * lens.extent;
        var vv = X * X + Y * Y + (1 + d) * (1 + d), b = d * (1 + d);
        var t = (b + Math.sqrt(b * b + vv * (1 - d * d))) / vv;
        var x2 = t * X, y2 = t * Y, z2 = t * (1 + d) - d;
        var p = this.view.pan * DEG, tl = this.view.tilt * DEG;
        var dy = y2 * Math.cos(tl) + z2 * Math.sin(tl), z1 = -y2 * Math.sin(tl) + z2 * Math.cos(tl);
        return [x2 * Math.cos(p) + z1 * Math.sin(p), dy, -x2 * Math.sin(p) + z1 * Math.cos(p)];
    };

    // A double tap zooms in to half the field, turned toward the tapped
    // point; at the narrowest field it goes back to the scene's own.
    V.doubleTap = function (clientX, clientY) {
        if (this.locked)
            return;
        var r = this.root.getBoundingClientRect(), x = clientX - r.left, y = clientY - r.top, box = this.size();
        if (this.flat) {
            var v = this.flatView;
            if (v && v.zoom >= Math.max(v.fit, 2) * 0.99) {
                v.zoom = v.fit;
                this.dirty = true;
            } else {
                this.zoomAt(0.5, clientX, clientY);
            }
            return;
        }
        var start = (this.node && this.node.view) || {};
        if (this.view.hfov <= this.camera.minhfov * 1.05) {
            this.panTo(this.view.pan, this.view.tilt, num(start.hfov, 90), 0.4, 0, 'easeInOutSine');
            return;
        }
        var dir = this.unproject(x, y, box);
        var pan = Math.atan2(dir[0], dir[2]) / DEG, tilt = Math.asin(clamp(dir[1], -1, 1)) / DEG;
        this.panTo(pan, tilt, this.view.hfov / 2, 0.4, 0, 'easeInOutSine');
    };

    V.zoomBy = function (factor) {
        if (this.flat) {
            if (this.flatView)
                this.flatView.zoom /= factor;
        } else {
            this.view.hfov *= factor;
        }
        this.clampView();
        this.dirty = true;
    };

    // The direction and zoom buttons: 1 left, 2 right, 3 up, 4 down, 5 in, 6 out.
    V.startMotion = function (type) {
        var rates = {1: [-45, 0, 0], 2: [45, 0, 0], 3: [0, -45, 0], 4: [0, 45, 0], 5: [0, 0, -1], 6: [0, 0, 1]}[type];
        if (rates)
            this.motion = {pan: rates[0], tilt: rates[1], zoom: rates[2]};
    };
    V.stopMotion = function () { this.motion = null; };
    V.stepMotion = function (dt) {
        var m = this.motion;
        if (this.locked)
            return;
        if (this.flat) {
            if (this.flatView) {
                this.flatView.x += m.pan / 360 * dt;
                this.flatView.y += m.tilt / 360 * dt;
            }
            if (m.zoom)
                this.zoomBy(Math.pow(1.8, m.zoom * dt));
        } else {
            this.view.pan += m.pan * dt * this.view.hfov / 90;
            this.view.tilt += m.tilt * dt * this.view.hfov / 90;
            if (m.zoom)
                this.view.hfov *= Math.pow(1.8, m.zoom * dt);
        }
        this.lastInput = this.now();
        this.clampView();
        this.dirty = true;
    };

    V.resized = function () {
        var self = this;
        this.measureSafeArea();
        this.clampView();
        this.fire('onresize');
        Object.keys(this.elements).map(function (k) { return self.elements[k]; }).concat(this.unnamed)
            .forEach(function (el) {
                if (el.kind === 'toolbar' || el.kind === 'button' || el.kind === 'compass' || el.kind === 'textbox' ||
                    el.kind === 'gallery' || el.kind === 'map') {
                    if (el.kind !== 'events' && typeof el.onresize === 'function')
                        call(el.onresize, el, [], (el.id || 'element') + ' onresize');
                    if (!el.parentElement)
                        el.updateAlign();
                }
            });
        // The texts at the top once more, now that what they yield to lies where it goes.
        this.alignTexts();
        this.dirty = true;
    };

    // What the elements at the edges keep clear of: the screen's safe-area
    // insets (a notch, rounded corners; a page may name its own in the CSS
    // properties --korva-safe-area-top, -right, -bottom, -left) plus the
    // settings' "safeareamargin" (top, right, bottom, left; negative lets
    // them reach into the insets), never less than nothing.
    V.measureSafeArea = function () {
        if (!this.root)
            return;
        if (!this.safeProbe) {
            this.safeProbe = div(this.root);
            this.safeProbe.style.cssText = 'position:absolute;left:0;top:0;width:0;height:0;visibility:hidden;' +
                'pointer-events:none;padding:' + ['top', 'right', 'bottom', 'left'].map(function (side) {
                    return 'var(--korva-safe-area-' + side + ', env(safe-area-inset-' + side + ', 0px))';
                }).join(' ') + ';';
        }
        var style = getComputedStyle(this.safeProbe);
        var margin = String((this.config.settings || {}).safeareamargin || '').trim().split(/\s+/);
        var sides = ['top', 'right', 'bottom', 'left'], safe = {};
        sides.forEach(function (side, i) {
            var inset = num(parseFloat(style['padding' + side.charAt(0).toUpperCase() + side.slice(1)]), 0);
            safe[side] = Math.max(0, inset + num(margin[i], 0));
        });
        this.safe = safe;
        this.placeLogo();
    };
    // The logo in the top right corner, inside the safe area and below an
    // open strip or map at the top.
    V.placeLogo = function () {
        if (!this.logo)
            return;
        var safe = this.safe || {top: 0, right: 0};
        this.logo.style.right = (8 + safe.right) + 'px';
        this.logo.style.top = Math.max(8 + safe.top, this.topBand() > 0 ? this.topBand() + 4 : 0) + 'px';
    };

    V.fire = function (name, args) {
        var fn = this.events && this.events[name];
        if (typeof fn === 'function')
            call(fn, this.events, args || [], 'event ' + name);
    };

    // ---- The viewer calls of the function texts -----------------------------------------

    V.actionFunction = function (id) {
        var a = this.actions[id];
        return a && typeof a.func === 'function' ? a.func : null;
    };
    V.action = function (id) {
        var a = this.actions[id];
        if (!a || typeof a.func !== 'function')
            return undefined;
        return call(a.func, a, Array.prototype.slice.call(arguments, 1), 'action ' + id);
    };
    V.get = function (id) {
        if (this.elements[id])
            return this.elements[id];
        if (this.dataObjects && this.dataObjects[id])
            return this.dataObjects[id];
        if (this.events && this.events.id === id)
            return this.events;
        return null;
    };
    V.add = function (type, desc) {
        desc = desc || {};
        if (desc.id && this.elements[desc.id])
            this.remove(desc.id);
        var el = type === 'button' ? new Button(this, desc, null) : new TextBox(this, desc, true);
        this.addElement(el);
        el.updateStyles();
        return el;
    };
    V.remove = function (id) {
        var el = this.elements[id];
        if (!el)
            return;
        if (el.dom && el.dom.parentNode)
            el.dom.parentNode.removeChild(el.dom);
        if (el.parentElement && el.parentElement.buttons) {
            var list = el.parentElement.buttons, i = list.indexOf(el);
            if (i >= 0)
                list.splice(i, 1);
            el.parentElement.layout();
        }
        delete this.elements[id];
    };
    V.gallery = function () { return this.galleryList; };
    // The map service's map once it has come, else null.
    V.map = function () { return (this.mapPanel && this.mapPanel.map) || null; };
    V.isPlaying = function () { return this.playing; };
    // A button that stops the rotation (the pause button) holds it until
    // one starts it again; a drag, a key or the wheel only interrupts it
    // for the restart time.
    V.startAutoPlay = function () {
        this.held = false;
        if (this.playing)
            return;
        this.playing = true;
        this.fire('onplay');
    };
    V.stopAutoPlay = function () {
        if (this.pressing)
            this.held = true;
        if (!this.playing)
            return;
        this.playing = false;
        this.fire('onstop');
    };
    V.fullscreenSupported = function () {
        return !!(document.fullscreenEnabled || document.webkitFullscreenEnabled);
    };
    V.toggleFullscreen = function () {
        var d = document;
        try {
            if (d.fullscreenElement || d.webkitFullscreenElement) {
                (d.exitFullscreen || d.webkitExitFullscreen).call(d);
            } else {
                var r = this.container, req = r.requestFullscreen || r.webkitRequestFullscreen;
                if (req) {
                    var p = req.call(r);
                    if (p && p.catch)
                        p.catch(function () {}); // refused without a user gesture
                }
            }
        } catch (e) { /* the browser refused */ }
    };
    V.getView = function () {
        if (this.flat) {
            var v = this.flatView || {x: 0.5, y: 0.5, zoom: 1, fit: 1};
            return {pan: v.x, tilt: v.y, hfov: v.fit / v.zoom * 100, zoom: v.zoom};
        }
        return {pan: this.view.pan, tilt: this.view.tilt, hfov: this.view.hfov};
    };
    V.setView = function (pan, tilt, hfov) {
        if (this.flat) {
            if (this.flatView) {
                this.flatView.x = num(pan, this.flatView.x);
                this.flatView.y = num(tilt, this.flatView.y);
            }
        } else {
            this.view.pan = num(pan, this.view.pan);
            this.view.tilt = num(tilt, this.view.tilt);
            this.view.hfov = num(hfov, this.view.hfov);
            this.clampView();
        }
        this.dirty = true;
    };
    // Moves the view to pan, tilt, hfov over time seconds after delay; a true
    // last argument ends a lock() when it arrives.
    V.panTo = function (pan, tilt, hfov, time, delay, transition, unlock) {
        if (this.flat) {
            this.setView(pan, tilt, hfov);
            return;
        }
        var now = this.now(), from = this.getView();
        var to = {pan: num(pan, from.pan), tilt: num(tilt, from.tilt), hfov: num(hfov, from.hfov)};
        if (this.fullPan()) {
            var d = ((to.pan - from.pan) % 360 + 540) % 360 - 180;
            to.pan = from.pan + d;
        }
        this.panAnimation = {from: from, to: to, start: now + num(delay, 0) * 1000,
                             duration: Math.max(0, num(time, 0)) * 1000, ease: easing(transition), unlock: !!unlock};
    };
    V.stepPanTo = function (now) {
        var a = this.panAnimation;
        if (now < a.start)
            return;
        var f = a.duration > 0 ? clamp((now - a.start) / a.duration, 0, 1) : 1, e = a.ease(f);
        this.view.pan = a.from.pan + (a.to.pan - a.from.pan) * e;
        this.view.tilt = a.from.tilt + (a.to.tilt - a.from.tilt) * e;
        this.view.hfov = a.from.hfov + (a.to.hfov - a.from.hfov) * e;
        this.clampView();
        this.dirty = true;
        if (f >= 1) {
            this.panAnimation = null;
            if (a.unlock)
                this.locked = false;
        }
    };
    V.lock = function () { this.locked = true; };
    V.unlock = function () { this.locked = false; };
    V.inactivePeriod = function () { return this.now() - this.lastInput; };
    V.currentRuntime = function () { return this.now() - this.sceneStart; };
    V.hideCursor = function () { if (this.root) this.root.style.cursor = 'none'; };
    V.showCursor = function () { if (this.root) this.root.style.cursor = ''; };
    // The controls file's table of the page's language first, then the
    // viewer's own texts: a page whose language the file does not carry
    // still speaks one language.
    V.tr = function (text) {
        var table = this.translations && this.translations[pageLanguage()];
        return table && table[text] !== undefined ? table[text] : ownText(text);
    };
    V.location = function () { return (this.node && this.node.location) || {}; };
    V.width = function () { return this.size().w; };
    V.height = function () { return this.size().h; };
    V.hotspots = function () { return this.hotspotList; };
    V.toggleHotspots = function () {
        this.hotspotsVisible = !this.hotspotsVisible;
        this.dirty = true;
    };
    // 0 a panorama, 1 a zoom image.
    V.panoType = function () { return this.flat ? 1 : 0; };
    V.fullEquirectangular = function () {
        var c = this.camera;
        return !this.flat && this.fullPan() && c.maxtilt - c.mintilt >= 179.99;
    };
    // 0 the rectilinear view, 1 the stereographic little planet; the CSS
    // cube keeps the value for the function texts and draws without it.
    V.setFisheyeDistortion = function (d) {
        this.fisheye = clamp(num(d, 0), 0, 1);
        this.dirty = true;
    };
    V.fisheyeDistortion = function () { return this.fisheye; };

    // ---- Gyroscope ----------------------------------------------------------------------

    // The device's orientation turns the view. The gyroscope is reported
    // available once its first reading comes. When none has come within a
    // second, a browser that asks the user first (requestPermission) is
    // asked: one that refuses without a tap on a control (as a phone's does)
    // has the sensor and is asked again when the gyroscope is switched on;
    // one that grants at once and still sends nothing has none for now.
    // "None" is never final: a sensor whose first reading comes later (a
    // slow start, a browser that waits for the page to be seen) is still
    // found then.
    V.checkForGyroscope = function () {
        var self = this;
        if (this.gyroChecked)
            return;
        this.gyroChecked = true;
        this.listenToOrientation();
        var D = window.DeviceOrientationEvent;
        function report(available) {
            if (self.gyroReported === true || (!available && self.gyroReported === false))
                return;
            self.gyroReported = !!available;
            self.fire('ongyroscopeavailable', [!!available]);
        }
        if (!D) {
            setTimeout(function () { report(false); }, 0);
            return;
        }
        this.onFirstReading = function () { report(true); };
        setTimeout(function () {
            if (self.gyroReading || typeof D.requestPermission !== 'function') {
                report(!!self.gyroReading);
                return;
            }
            var asked;
            try {
                asked = D.requestPermission();
            } catch (e) {
                asked = Promise.reject(e);
            }
            Promise.resolve(asked).then(function (answer) {
                if (answer !== 'granted') {
                    report(answer !== 'denied');
                    return;
                }
                self.gyroPermitted = true;
                setTimeout(function () { report(!!self.gyroReading); }, 500);
            }, function () { report(true); });
        }, 1000);
    };

    V.listenToOrientation = function () {
        var self = this;
        if (this.orientationListener)
            return;
        this.orientationListener = function (e) {
            if (e.alpha === null && e.beta === null && e.gamma === null)
                return;
            self.gyroReading = {alpha: num(e.alpha, 0), beta: num(e.beta, 0), gamma: num(e.gamma, 0)};
            if (self.onFirstReading) {
                var first = self.onFirstReading;
                self.onFirstReading = null;
                first();
            }
            if (self.gyroOn)
                self.followOrientation();
        };
        window.addEventListener('deviceorientation', this.orientationListener);
    };

    // Where the back of the device looks (alpha about the vertical, beta
    // about its width, gamma about its length): heading clockwise from the
    // first reading's, tilt negative above the horizon. A held device turns
    // the view from where it was when the gyroscope came on.
    V.followOrientation = function () {
        var r = this.gyroReading;
        if (!r || this.locked)
            return;
        var a = r.alpha * DEG, b = r.beta * DEG, g = r.gamma * DEG;
        var ca = Math.cos(a), sa = Math.sin(a), cb = Math.cos(b), sb = Math.sin(b), cg = Math.cos(g), sg = Math.sin(g);
        var x = -ca * sg - sa * sb * cg, y = -sa * sg + ca * sb * cg, z = -cb * cg;
        var heading = Math.atan2(x, y) / DEG, tilt = -Math.asin(clamp(z, -1, 1)) / DEG;
        if (this.gyroOffset === null)
            this.gyroOffset = this.view.pan - heading;
        this.gyroHeading = heading;
        this.view.pan = this.gyroOffset + heading;
        this.view.tilt = tilt;
        this.clampView();
        this.dirty = true;
    };

    V.enableGyroscope = function (on) {
        var self = this, D = window.DeviceOrientationEvent;
        on = !!on && !this.flat;
        if (on === !!this.gyroOn)
            return this.gyroOn;
        if (on && D && typeof D.requestPermission === 'function' && !this.gyroPermitted) {
            var asked;
            try {
                asked = D.requestPermission();
            } catch (e) {
                asked = Promise.reject(e);
            }
            Promise.resolve(asked).then(function (answer) {
                if (answer !== 'granted')
                    return;
                self.gyroPermitted = true;
                self.enableGyroscope(true);
            }, function () { /* refused: the gyroscope stays off */ });
            return false;
        }
        this.listenToOrientation();
        this.gyroOn = on;
        this.gyroOffset = null;
        if (on)
            this.followOrientation();
        this.fire('ongyroscopetoggle', [on]);
        return on;
    };
    V.gyroscopeEnabled = function () { return !!this.gyroOn; };

    // ---- VR -----------------------------------------------------------------------------

    // An immersive WebXR session where the browser offers one (and
    // "vrdisplay" is not "splitscreen"); otherwise both eyes side by side
    // for a phone headset, turned by the gyroscope. The cube needs WebGL.
    V.isVRModeEnabled = function () { return !!this.vr; };
    V.enterVRMode = function () {
        var self = this, xr = navigator.xr, control = this.config.control || {};
        if (this.vr || this.vrStarting || !this.glCube || this.flat)
            return;
        if (control.vrdisplay === 'splitscreen' || !xr || typeof xr.isSessionSupported !== 'function') {
            this.startSplitVr();
            return;
        }
        this.vrStarting = true;
        Promise.resolve(xr.isSessionSupported('immersive-vr')).then(function (supported) {
            return supported ? self.startXr() : self.startSplitVr();
        }).catch(function (e) {
            recordError('VR', e);
            self.startSplitVr();
        }).then(function () { self.vrStarting = false; });
    };

    V.startSplitVr = function () {
        this.vrStarting = false;
        if (this.vr || !this.glCube)
            return;
        this.vr = {mode: 'split'};
        if (this.gyroAvailable)
            this.enableGyroscope(true);
        this.vrEntered();
    };

    V.startXr = function () {
        var self = this, gl = this.glCube.gl;
        var ready = typeof gl.makeXRCompatible === 'function' ? gl.makeXRCompatible() : Promise.resolve();
        // A browser that never makes the context ready gets the split screen.
        var late = new Promise(function (resolve, reject) {
            setTimeout(function () { reject(new Error('the WebGL context did not become ready for VR')); }, 5000);
        });
        return Promise.race([Promise.resolve(ready), late]).then(function () {
            return navigator.xr.requestSession('immersive-vr');
        }).then(function (session) {
            var layer = new window.XRWebGLLayer(session, gl);
            session.updateRenderState({baseLayer: layer});
            return Promise.resolve(session.requestReferenceSpace('local')).then(function (space) {
                self.vr = {mode: 'xr', session: session, layer: layer, space: space, pan: self.view.pan, frames: 0};
                session.addEventListener('end', function () { self.vrEnded(); });
                session.requestAnimationFrame(function (t, frame) { self.xrFrame(t, frame); });
                self.vrEntered();
            });
        });
    };

    V.vrEntered = function () {
        this.hotspotLayer.style.display = 'none';
        this.fire('onentervrmode');
        this.dirty = true;
    };

    // Draws both eyes of the session's frame; a controller's stick (where
    // "enablevrcontroller" allows it) turns the panorama around the viewer.
    V.xrFrame = function (time, frame) {
        var vr = this.vr, self = this;
        if (!vr || vr.mode !== 'xr')
            return;
        var dt = vr.last ? Math.min(0.1, (time - vr.last) / 1000) : 0;
        vr.last = time;
        if ((this.config.control || {}).enablevrcontroller)
            (vr.session.inputSources || []).forEach(function (source) {
                var axes = (source && source.gamepad && source.gamepad.axes) || [];
                var stick = axes.length > 2 ? axes[2] : axes[0];
                if (Math.abs(num(stick, 0)) > 0.15)
                    vr.pan += stick * 60 * dt;
            });
        var pose = frame.getViewerPose(vr.space);
        if (pose && this.glCube) {
            var gl = this.glCube.gl;
            gl.bindFramebuffer(gl.FRAMEBUFFER, vr.layer.framebuffer || null);
            pose.views.forEach(function (view) {
                self.glCube.drawEye(vr.layer.getViewport(view), view.projectionMatrix, view.transform.matrix, vr.pan);
            });
            ++vr.frames;
        }
        vr.session.requestAnimationFrame(function (t, f) { self.xrFrame(t, f); });
    };

    // In the split screen a gamepad's stick (where "enablevrcontroller"
    // allows it) turns the view: right stick, or the left one alone.
    V.stepGamepad = function (dt) {
        if (!(this.config.control || {}).enablevrcontroller || !navigator.getGamepads)
            return;
        var self = this, pads = navigator.getGamepads() || [];
        Array.prototype.forEach.call(pads, function (pad) {
            var axes = (pad && pad.axes) || [];
            var x = num(axes.length > 2 ? axes[2] : axes[0], 0), y = num(axes.length > 2 ? axes[3] : axes[1], 0);
            if (Math.abs(x) > 0.15)
                self.view.pan += x * 60 * dt;
            if (Math.abs(y) > 0.15)
                self.view.tilt += y * 60 * dt;
            if (Math.abs(x) > 0.15 || Math.abs(y) > 0.15) {
                if (self.gyroOn && self.gyroOffset !== null)
                    self.gyroOffset += x * 60 * dt;
                self.clampView();
                self.dirty = true;
            }
        });
    };

    V.exitVRMode = function () {
        var vr = this.vr;
        if (!vr)
            return;
        if (vr.mode === 'xr') {
            try {
                vr.session.end();
            } catch (e) {
                this.vrEnded();
            }
        } else {
            this.vrEnded();
        }
    };

    V.vrEnded = function () {
        if (!this.vr)
            return;
        this.vr = null;
        this.hotspotLayer.style.display = '';
        if (this.glCube) {
            var gl = this.glCube.gl;
            gl.bindFramebuffer(gl.FRAMEBUFFER, null);
        }
        this.fire('onexitvrmode');
        this.dirty = true;
    };

    // ---- Entry --------------------------------------------------------------------------

    var viewers = [];
    function insert(id, parameterFile, options) {
        function go() {
            var container = document.getElementById(id);
            if (!container) {
                recordError('insert', new Error('no element ' + id));
                return;
            }
            var viewer = new Viewer(container, String(parameterFile), options);
            viewers.push(viewer);
            viewer.start();
        }
        if (document.readyState === 'loading')
            document.addEventListener('DOMContentLoaded', go);
        else
            go();
    }

    return {insert: insert, viewers: viewers, version: '4.2'};
})();
