// A stand-in of the web-map service's script for the tests: the same
// panorama calls the page makes, and commands of the test that walk and
// turn it and raise the same events the service raises. The computer's
// location is the "here" parameter of the script's address, if any.
(function () {
  var src = document.currentScript ? document.currentScript.src : '';
  function param(name) {
    var m = new RegExp('[?&]' + name + '=([^&]*)').exec(src);
    return m ? decodeURIComponent(m[1]) : null;
  }
  function Panorama(element, options) {
    this.position = {lat: options.position.lat, lng: options.position.lng};
    this.pov = {heading: options.pov.heading, pitch: options.pov.pitch};
    this.visible = options.visible;
    this.listeners = {};
    window.karboPanorama = this;
    window.karboOptions = options;
  }
  Panorama.prototype.addListener = function (name, handler) {
    (this.listeners[name] = this.listeners[name] || []).push(handler);
  };
  Panorama.prototype.raise = function (name) {
    (this.listeners[name] || []).forEach(function (handler) { handler(); });
  };
  Panorama.prototype.getPosition = function () {
    var p = this.position;
    return {lat: function () { return p.lat; }, lng: function () { return p.lng; }};
  };
  Panorama.prototype.getPov = function () { return this.pov; };
  Panorama.prototype.getZoom = function () { return 1; };
  window.google = {maps: {StreetViewPanorama: Panorama}};
  window.karboScriptAddress = src;
  window.karboKey = param('key');
  window.karboWalk = function (lat, lng) {
    karboPanorama.position = {lat: lat, lng: lng};
    karboPanorama.raise('position_changed');
  };
  window.karboTurn = function (heading) {
    karboPanorama.pov = {heading: heading, pitch: 0};
    karboPanorama.raise('pov_changed');
  };
  window.karboLocation = function (done) {
    var here = param('here');
    if (!here) { done(null); return; }
    var parts = here.split(',');
    done({coords: {latitude: parseFloat(parts[0]), longitude: parseFloat(parts[1])}});
  };
})();
