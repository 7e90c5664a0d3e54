// An S3-compatible store for the tests, on 127.0.0.1: @20minutes/s3rver over a folder the test
// owns (and removes), with one bucket and one test account. It checks every AWS Signature V4
// and refuses a mismatch (403 SignatureDoesNotMatch). It prints {"event":"listening","port":N}
// on stdout once it listens.
// Arguments: --port N (0: any free port) --directory D --bucket NAME --access-key-id ID --secret S
const S3rver = require('@20minutes/s3rver');
const AWSAccount = require('@20minutes/s3rver/lib/models/account');

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];

new AWSAccount(123456789012, 'Inkwarden test').createKeyPair(args['access-key-id'], args.secret);

const server = new S3rver({
  address: '127.0.0.1',
  port: Number(args.port || 0),
  directory: args.directory,
  silent: true,
  vhostBuckets: false,
  configureBuckets: [{ name: args.bucket }],
});
server.run().then(({ port }) => process.stdout.write(JSON.stringify({ event: 'listening', port }) + '\n'));
