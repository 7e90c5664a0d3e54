// A socket.io 2.x push server for the tests, on 127.0.0.1. Its middleware checks the signed
// query the way the cloud does; it reports what happens as JSON lines on stdout and takes
// commands as JSON lines on stdin:  {"emit": "<event>", "data": <any>}
// Arguments: --port N (0: any free port) --key K --token T --client-id C
//            --ping-interval MS --ping-timeout MS
const crypto = require('crypto');
const http = require('http');
const readline = require('readline');
const socketIo = require('socket.io');

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];

const report = (line) => process.stdout.write(JSON.stringify(line) + '\n');

const signature = (text) =>
  crypto.createHmac('sha256', Buffer.from(args.key, 'utf8')).update(text, 'utf8').digest('base64').replace(/[^A-Za-z0-9]/g, '');

const server = http.createServer();
const io = socketIo(server, {
  transports: ['websocket'],
  pingInterval: Number(args['ping-interval'] || 25000),
  pingTimeout: Number(args['ping-timeout'] || 60000),
});

io.use((socket, next) => {
  const q = socket.handshake.query;
  const expectedType = 'WINDOWS' + args['client-id'];
  const valid = q.token === args.token && q.type === expectedType && /^[0-9]+$/.test(q.random || '') &&
    q.EIO === '3' && q.transport === 'websocket' && q.sign === signature(`${q.token}_${q.type}_${q.random}`);
  report({ event: valid ? 'accepted' : 'refused', random: q.random, sign: q.sign });
  next(valid ? undefined : new Error('Authentication error'));
});

io.on('connection', (socket) => {
  socket.use((packet, next) => {
    report({ event: 'message', name: packet[0], data: packet.length > 1 ? packet[1] : null });
    next();
  });
  socket.on('disconnect', (reason) => report({ event: 'disconnect', reason }));
});

readline.createInterface({ input: process.stdin }).on('line', (line) => {
  const command = JSON.parse(line);
  if (command.emit !== undefined) {
    if (command.data === undefined) io.emit(command.emit);
    else io.emit(command.emit, command.data);
  }
});

server.listen(Number(args.port || 0), '127.0.0.1', () => report({ event: 'listening', port: server.address().port }));
