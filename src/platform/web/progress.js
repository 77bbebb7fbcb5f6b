// The page's progress bar and its notes about files (both pages), in the
// strip under the picture: a bar while anything downloads (the program, the
// first package, a file the game comes to) with how much of it has arrived,
// and a line naming a file that could not be downloaded (the game goes on
// without it).
//
//   var t = hollowmereProgress.track(name, bytes);  t.advance(n); t.done();
//   hollowmereProgress.missing(name);
//   hollowmereProgress.status(text);   the runtime's own status line
(function () {
  var stage = document.getElementById('stage');
  var strip = document.getElementById('bar');
  var box = document.createElement('div');
  box.id = 'progress';
  box.setAttribute('role', 'progressbar');
  box.setAttribute('aria-valuemin', '0');
  box.setAttribute('aria-valuemax', '100');
  var fill = document.createElement('div');
  fill.id = 'progress-fill';
  var label = document.createElement('span');
  label.id = 'progress-label';
  box.appendChild(fill);
  box.appendChild(label);
  var notice = document.createElement('div');
  notice.id = 'notice';
  notice.setAttribute('role', 'status');
  (strip || document.body).insertBefore(box, strip ? strip.firstChild : null);
  (strip || stage || document.body).appendChild(notice);

  var tracks = [];
  var started = 0;   // downloads begun since the bar last emptied
  var missingNames = [];
  var kShownMissing = 3;

  function megabytes(n) { return (n / 1048576).toFixed(1); }

  function show() {
    var total = 0, got = 0;
    tracks.forEach(function (t) { total += Math.max(t.total, t.got); got += t.got; });
    if (tracks.length === 0) {
      box.style.display = 'none';
      started = 0;
      return;
    }
    box.style.display = 'block';
    var share = total > 0 ? got / total : 0;
    fill.style.width = (share * 100).toFixed(1) + '%';
    box.setAttribute('aria-valuenow', String(Math.round(share * 100)));
    var what = tracks.length === 1 ? tracks[0].name : tracks.length + ' files';
    label.textContent = 'Loading ' + what + (total > 0 ? ' — ' + megabytes(got) + ' of ' + megabytes(total) + ' MB' : '');
  }

  var api = {
    track: function (name, bytes) {
      var t = { name: name, total: bytes || 0, got: 0 };
      tracks.push(t);
      started++;
      show();
      return {
        advance: function (n) { t.got += n; show(); },
        done: function () {
          var i = tracks.indexOf(t);
          if (i >= 0) tracks.splice(i, 1);
          show();
        },
      };
    },
    missing: function (name) {
      if (missingNames.indexOf(name) < 0) missingNames.push(name);
      var shown = missingNames.slice(-kShownMissing);
      notice.textContent = 'Could not download ' + shown.join(', ') +
        (missingNames.length > kShownMissing ? ' and ' + (missingNames.length - kShownMissing) + ' more' : '') +
        ' (the connection may be broken); the game goes on without ' +
        (missingNames.length === 1 ? 'it.' : 'them.');
      notice.style.display = 'block';
      var hint = document.getElementById('hint');  // the notice takes its place
      if (hint) hint.style.display = 'none';
    },
    // The names of the files that could not be downloaded (the tests read it).
    missingNames: function () { return missingNames.slice(); },
    // Downloads under way (the tests and the benchmark read it).
    active: function () { return tracks.length; },
  };

  // The first package reports through the runtime's status line as
  // "Downloading data... (GOT/TOTAL)"; it goes on the bar like the rest.
  var packageTrack = null, packageGot = 0;
  api.status = function (text) {
    var m = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (m && /download/i.test(text)) {
      var got = +m[1], total = +m[2];
      if (!packageTrack) { packageTrack = api.track('game.data', total); packageGot = 0; }
      packageTrack.advance(got - packageGot);
      packageGot = got;
      if (got >= total) { packageTrack.done(); packageTrack = null; }
      return true;
    }
    if (packageTrack && !/download/i.test(text || '')) { packageTrack.done(); packageTrack = null; }
    return false;
  };
  show();
  window.hollowmereProgress = api;
})();
